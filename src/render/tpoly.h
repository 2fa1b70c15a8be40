// TPoly: the glow-line renderer. A line is a textured triangle strip around
// the segment, textured with the glow dot: a thin bright core inside a wide
// faint halo, with half a dot as a cap beyond each end.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/screen.h"

extern int IsDirectX7;

struct TPoly {
    static int _Begin();
    static int _End();
    static int Initialise();
    static int GetFrame(ImageHandle image, int frame, int kind, int restart);
    static int Draw(ImageHandle image, int frame, const std::vector<float>& vertices, int kind, int restart);
    static int Line(ImageHandle image, int frame, float x1, float y1, int32_t colour1, float x2, float y2,
                    int32_t colour2, float width, uint8_t caps, uint8_t swap);
};

// The vertex array of one line (9 floats a vertex: x, y, z, normal x, y, z,
// colour bits, u, v); empty for a line of length 0.
std::vector<float> BuildLineVertices(float x1, float y1, int32_t colour1, float x2, float y2, int32_t colour2,
                                     float width, bool caps, bool swap);
// The same into out, which has room for kMaxLineValues; gives the value count
// (72 with caps, 36 without, 0 for a line of length 0).
constexpr int kMaxLineValues = 72;
int BuildLineVertices(float x1, float y1, int32_t colour1, float x2, float y2, int32_t colour2, float width,
                      bool caps, bool swap, float* out);
