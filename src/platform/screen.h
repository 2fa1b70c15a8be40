// The screen: window or full screen of 1024 x 768, a 2D sprite layer with a
// global drawing state (colour, alpha, blend, rotation, scale) and frame
// presentation with 60 Hz pacing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

constexpr int kBlendAlpha = 3;
constexpr int kBlendAdditive = 4;

// An image: one or more equal cells cut from a sheet, each kept as RGBA.
struct TImage {
    std::string name;           // global's name for traces, e.g. "ImgShip"
    int width = 0, height = 0;  // cell size
    int frames = 0;
    float handleX = 0, handleY = 0;
    // Per frame, RGBA, width*height*4. A screen device may release them once
    // its textures hold them, when the image has its collision masks.
    std::vector<std::vector<uint8_t>> pixels;
    // Per frame, one bit per pixel of alpha 128 or more and the box around
    // those pixels; made at load for the fast overlap test (empty: none).
    struct CollisionMask {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;  // solid box, inclusive; empty when x1 < x0
        int stride = 0;                        // 64-bit words per row
        std::vector<uint64_t> bits;
        std::vector<int> sums;                 // solid pixels above and left of each corner (made on first use)
    };
    std::vector<CollisionMask> masks;
    void* deviceData = nullptr;                // owned by the screen device
};
using ImageHandle = TImage*;  // null when the load failed

struct DrawState {
    int r = 255, g = 255, b = 255;
    float alpha = 1;
    int blend = kBlendAdditive;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

void Cls();
void SetColor(int r, int g, int b);
void SetAlpha(double a);
void SetBlend(int mode);
void SetDrawRotation(double degrees);
void SetDrawScale(double sx, double sy);
void DrawImageFrame(ImageHandle image, double x, double y, int frame);
// 1 when a pixel of alpha 128 or more of one frame covers such a pixel of the
// other, both placed about their handles under the current rotation and scale.
int ImagesOverlap(ImageHandle image1, double x1, double y1, int frame1, ImageHandle image2, double x2,
                  double y2, int frame2);
// The same answer found by testing every pixel of the overlapping boxes; the
// reference for the fast test above, which it uses for images without masks.
int ImagesOverlapPerPixel(ImageHandle image1, double x1, double y1, int frame1, ImageHandle image2, double x2,
                          double y2, int frame2);
// Makes the collision masks of every frame (done by the image loaders).
void BuildCollisionMasks(TImage& image);
// Shows the frame and paces to 60 frames per second.
void PresentFrame(int sync = -1);
const DrawState& CurrentDrawState();

// The window title, set by start-up before the screen opens.
extern std::string WindowCaption;

void SelectGraphicsDriver(const std::string& driver, int flags);
// "OpenGL" on every backend here.
std::string GraphicsDriverName();
// depth 0: a window paced in software; anything else: full screen.
void OpenGraphics(int width, int height, int depth, int hertz, int flags);
void HideMousePointer();
bool IsFullScreen();

// Images from built-in files: the address is "IncBin::" followed by the
// registered name, or a plain registered name. Flags -1: masked (pure black
// becomes transparent in images without alpha) and filtered.
ImageHandle LoadImageStrip(const std::string& address, int cellWidth, int cellHeight, int firstCell,
                           int cellCount, int flags);
ImageHandle LoadImageFile(const std::string& address, int flags);
// Starts decoding these image files in the background; the loads above then
// take them ready. What they load is the same either way.
void PrepareImageFiles(const std::vector<std::string>& addresses);
void CenterImageHandle(ImageHandle image);
// Decodes a PNG from memory to RGBA with the masking rule; false when it is
// not a PNG. Exposed for tests and tools.
bool DecodePng(const unsigned char* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba);

// Software pacing of a window: frames fall due 16, 17 and 17 ms apart in turn;
// the thread sleeps until the next is due; a late frame restarts the schedule,
// and so does a clock that went back or jumped ahead, so no sleep is longer
// than one step.
struct FramePacer {
    bool scheduled = false;  // false until the first frame
    int nextDue = 0;
    int step = 0;
    void Pace();  // uses MillisecondClock and SleepMillis, right across the clock's wrap
    void Reset() { scheduled = false; step = 0; }
};

// The drawing device behind the sprite layer and the glow lines.
struct ScreenDevice {
    virtual ~ScreenDevice() = default;
    virtual void Open(int width, int height, bool fullscreen, const std::string& caption) = 0;
    virtual void HideMouse() {}
    virtual void Clear() = 0;
    virtual void UploadImage(TImage& image) = 0;
    virtual void DrawImage(const TImage& image, int frame, double x, double y, const DrawState& state) = 0;
    // Glow-line primitives, in the style of immediate-mode OpenGL.
    virtual void PolyEnableColorMaterial() = 0;
    virtual void PolyBindTexture(const TImage& image, int frame) = 0;
    virtual void PolyBegin(bool fan) = 0;
    virtual void PolyVertex(float x, float y, float z, float nx, float ny, float nz, const uint8_t rgba[4], float u,
                            float v) = 0;
    virtual void PolyEnd() = 0;
    virtual void SetBlendMode(int mode) = 0;
    // Shows the frame; true when the device paced it itself (vertical retrace).
    virtual bool Present() = 0;
};
void SetScreenDevice(ScreenDevice* device);
ScreenDevice* CurrentScreenDevice();

// Called after every presented frame (the headless runner counts frames here).
using PresentHook = void (*)();
void SetPresentHook(PresentHook hook);
