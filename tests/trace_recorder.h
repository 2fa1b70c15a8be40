// Records what the game reports to the trace: the glow lines, images, grid
// texts and sounds of the calls under test.
#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/assets.h"
#include "platform/trace.h"

struct DrawnLine {
    float x1, y1, x2, y2;
    int32_t colour;
    float width;
    bool operator==(const DrawnLine&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const DrawnLine& l) {
    return os << "(" << l.x1 << ", " << l.y1 << ")-(" << l.x2 << ", " << l.y2 << ") colour " << l.colour
              << " width " << l.width;
}

struct DrawnImage {
    std::string image;
    int frame;
    double x, y;
    bool operator==(const DrawnImage&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const DrawnImage& g) {
    return os << g.image << " " << g.frame << " at (" << g.x << ", " << g.y << ")";
}

struct TraceRecorder : TraceSink {
    std::vector<DrawnLine> lines;
    std::vector<DrawnImage> images;
    std::vector<std::string> texts;  // "font column row text"
    std::vector<std::string> sounds;

    void OnText(const char* font, double column, double row, const std::string& text) override {
        texts.push_back(std::string(font) + " " + std::to_string(column) + " " + std::to_string(row) + " " + text);
    }
    void OnSound(const std::string& key) override { sounds.push_back(key); }
    void OnLine(float x1, float y1, float x2, float y2, int32_t colour, float width) override {
        lines.push_back({x1, y1, x2, y2, colour, width});
    }
    void OnImage(const std::string& image, int frame, double x, double y, const DrawState&) override {
        images.push_back({image, frame, x, y});
    }
};

// Glow lines need their texture and text its fonts: register the built-in
// files and load the images, once per test program.
inline void LoadBuiltInImagesOnce() {
    if (ImgGlowingDot) return;
    RegisterBuiltInFiles();
    LoadImages();
}
