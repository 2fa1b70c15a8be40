/*
 * Builds the textured strip around a line and feeds it to the screen device. Line makes the
 * vertices, Draw unpacks them, and GetFrame decides whether a texture must be bound or a primitive
 * begun. The link between calls is CurrentGLFrame, the texture last bound: _Begin and _End clear
 * it, so the first draw in a bracket binds afresh. Line also reports to the trace sink when one is
 * installed.
 */
#include "render/tpoly.h"

#include <bit>

#include "platform/mathutil.h"
#include "platform/trace.h"

int IsDirectX7 = 0;

namespace {
constexpr int kTriangleStrip = 5;
constexpr int kTriangleFan = 6;
constexpr int kValuesPerVertex = 9;

// A frame of an image whose texture the open batch uses; image null: none.
struct FrameRef {
    ImageHandle image = nullptr;
    int frame = 0;
    bool operator==(const FrameRef&) const = default;
};

// The Direct3D path never runs here: its frame is kept only so that the batch
// brackets reset both, as the two paths share one contract.
FrameRef CurrentD3DFrame;
FrameRef CurrentGLFrame;

bool ValidFrame(ImageHandle image, int frame) { return image && frame >= 0 && frame < image->frames; }

// The cast comes before the shift because a negative colour would otherwise carry its sign down,
// giving -1 instead of 255.
uint32_t AlphaOf(int32_t colour) { return static_cast<uint32_t>(colour) >> 24; }

float* PutVertex(float* v, float x, float y, int32_t colour, float u, float tv) {
    v[0] = x;
    v[1] = y;
    v[2] = 0;
    v[3] = 0;
    v[4] = 0;
    v[5] = 1;
    // The colour's bits are stored, not its value, since a float cannot hold every 32-bit integer.
    // Opaque colours can be NaN patterns, so never calculate with this element; Draw turns it back
    // into bits.
    v[6] = std::bit_cast<float>(colour);
    v[7] = u;
    v[8] = tv;
    return v + kValuesPerVertex;
}
}  // namespace

int TPoly::_Begin() {
    CurrentD3DFrame = {};
    CurrentGLFrame = {};
    return 0;
}

int TPoly::_End() {
    CurrentD3DFrame = {};
    CurrentGLFrame = {};
    // Sent even when Draw has already closed the last strip, so the device must accept an end with
    // nothing open.
    CurrentScreenDevice()->PolyEnd();
    return 0;
}

int TPoly::Initialise() {
    if (GraphicsDriverName() == "DirectX7") {
        IsDirectX7 = 1;
    } else {
        IsDirectX7 = 0;
        CurrentScreenDevice()->PolyEnableColorMaterial();
    }
    return 0;
}

// A new frame is bound and begun; the same frame with restart 1 only begins a new primitive; with
// restart 0 the vertices continue the open one.
int TPoly::GetFrame(ImageHandle image, int frame, int kind, int restart) {
    if (!ValidFrame(image, frame)) return 0;
    ScreenDevice* device = CurrentScreenDevice();
    const FrameRef wanted{image, frame};
    if (!(wanted == CurrentGLFrame)) {
        // OpenGL does not allow a texture change inside an open primitive, so the old one is
        // closed before the bind.
        if (CurrentGLFrame.image) device->PolyEnd();
        CurrentGLFrame = wanted;
        device->PolyBindTexture(*image, frame);
        device->PolyBegin(kind == kTriangleFan);
    } else if (restart == 1) {
        device->PolyBegin(kind == kTriangleFan);
    }
    return 0;
}

int TPoly::Draw(ImageHandle image, int frame, const std::vector<float>& vertices, int kind, int restart) {
    const size_t values = vertices.size();
    if (values < 6 || values % 2 != 0) return 0;
    if (!ValidFrame(image, frame)) return 0;
    GetFrame(image, frame, kind, restart);
    ScreenDevice* device = CurrentScreenDevice();
    const size_t n = values / kValuesPerVertex;
    const float* v = vertices.data();
    for (size_t i = 0; i < n; ++i, v += kValuesPerVertex) {
        const uint32_t c = std::bit_cast<uint32_t>(v[6]);
        // The colour is ARGB but the device takes red, green, blue, alpha: 0xFFC8D2DC becomes 200,
        // 210, 220, 255.
        const uint8_t rgba[4] = {static_cast<uint8_t>((c >> 16) & 255), static_cast<uint8_t>((c >> 8) & 255),
                                 static_cast<uint8_t>(c & 255), static_cast<uint8_t>(c >> 24)};
        device->PolyVertex(v[0], v[1], v[2], v[3], v[4], v[5], rgba, v[7], v[8]);
    }
    // With restart 0 the primitive stays open for the next call, until the frame changes or _End
    // closes it.
    if (restart == 1) device->PolyEnd();
    return 0;
}

// The width is the reach to each side, so the strip is twice as thick. From (110, 50) to (10, 50)
// with width 20, a is 20 and b is 0: the strip spans y 30 to 70, and caps stretch it from x 110
// and 10 out to 130 and -10.
int BuildLineVertices(float x1, float y1, int32_t colour1, float x2, float y2, int32_t colour2, float width,
                      bool caps, bool swap, float* out) {
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    const float length = static_cast<float>(SquareRoot(dx * dx + dy * dy));
    // Without this the divisions below would be by zero.
    if (length == 0) return 0;
    // (a, b) runs along the line towards the first end, (-b, a) across it;
    // both are width long.
    const float a = dx / length * width;
    const float b = dy / length * width;
    float* v = out;
    if (caps) {
        // Each cap runs from the middle of the dot to its edge at u = 1. The body stretches the
        // thin slice from 0.4985 to 0.5015 over the whole length, so it looks the same all along.
        // The swap flag has no effect here.
        v = PutVertex(v, x1 - b + a, y1 + a + b, colour1, 1, 0);
        v = PutVertex(v, x1 + b + a, y1 - a + b, colour1, 1, 1);
        v = PutVertex(v, x1 - b, y1 + a, colour1, 0.4985f, 0);
        v = PutVertex(v, x1 + b, y1 - a, colour1, 0.4985f, 1);
        v = PutVertex(v, x2 - b, y2 + a, colour2, 0.5015f, 0);
        v = PutVertex(v, x2 + b, y2 - a, colour2, 0.5015f, 1);
        v = PutVertex(v, x2 - b - a, y2 + a - b, colour2, 1, 0);
        v = PutVertex(v, x2 + b - a, y2 - a - b, colour2, 1, 1);
    } else {
        v = PutVertex(v, x1 - b, y1 + a, colour1, 0, 0);
        // Unswapped, u runs along the line and v across it; swap exchanges the two, turning the
        // image a quarter.
        v = PutVertex(v, x1 + b, y1 - a, colour1, swap ? 1.0f : 0.0f, swap ? 0.0f : 1.0f);
        v = PutVertex(v, x2 - b, y2 + a, colour2, swap ? 0.0f : 1.0f, swap ? 1.0f : 0.0f);
        v = PutVertex(v, x2 + b, y2 - a, colour2, 1, 1);
    }
    return static_cast<int>(v - out);
}

std::vector<float> BuildLineVertices(float x1, float y1, int32_t colour1, float x2, float y2, int32_t colour2,
                                     float width, bool caps, bool swap) {
    float values[kMaxLineValues];
    const int n = BuildLineVertices(x1, y1, colour1, x2, y2, colour2, width, caps, swap, values);
    return std::vector<float>(values, values + n);
}

int TPoly::Line(ImageHandle image, int frame, float x1, float y1, int32_t colour1, float x2, float y2,
                int32_t colour2, float width, uint8_t caps, uint8_t swap) {
    if (!ValidFrame(image, frame)) return 0;
    // One array, filled anew for every line: no allocation per line.
    static std::vector<float> vertices;
    // The previous line may have left the array at 36 values, so it is brought back to full size
    // before the pointer is handed out.
    vertices.resize(kMaxLineValues);
    const int n = BuildLineVertices(x1, y1, colour1, x2, y2, colour2, width, caps, swap, vertices.data());
    if (n == 0) return 0;
    vertices.resize(static_cast<size_t>(n));
    // Reported before the alpha test, so the trace also holds invisible lines; only the first
    // end's colour is passed.
    if (TraceSink* t = Tracer()) t->OnLine(x1, y1, x2, y2, colour1, width);
    // Both ends of alpha 0: invisible under either blend, so never sent.
    if (AlphaOf(colour1) == 0 && AlphaOf(colour2) == 0) return 0;
    // Restart 1 gives each line its own strip; otherwise triangles would join it to the line
    // before.
    Draw(image, frame, vertices, kTriangleStrip, 1);
    return 0;
}
