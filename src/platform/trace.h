// What a recording run wants to know about each frame. The game reports grid
// texts, sounds, glow lines and images here; nothing is recorded unless the
// headless runner installs a sink.
#pragma once
#include <cstdint>
#include <string>

struct DrawState;

struct TraceSink {
    virtual ~TraceSink() = default;
    virtual void OnText(const char* font, double column, double row, const std::string& text) = 0;
    virtual void OnSound(const std::string& key) = 0;
    virtual void OnLine(float x1, float y1, float x2, float y2, int32_t colour, float width) = 0;
    virtual void OnImage(const std::string& image, int frame, double x, double y, const DrawState& state) = 0;
    // The screen was cleared: what was drawn since the last present will not be shown.
    virtual void OnClear() {}
};

TraceSink* Tracer();
void SetTracer(TraceSink* sink);
