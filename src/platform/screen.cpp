/*
 * Gives the game its drawing calls: it keeps the draw state, hands work to the current
 * ScreenDevice, loads images, tests them for overlap and paces the frames. Loading decodes a file
 * or takes it decoded ahead, cuts it into cells, builds collision masks and uploads the result, so
 * the device has to be set before. The overlap tests use the rotation and scale of the same draw
 * state as drawing. Handles point into a list kept here.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <optional>
#include <vector>

#include "platform/background.h"
#include "platform/embedded.h"
#include "platform/timing.h"
#include "platform/trace.h"

namespace {
// Keeps drawing calls harmless before a screen is opened.
struct NoScreen : ScreenDevice {
    void Open(int, int, bool, const std::string&) override {}
    void Clear() override {}
    void UploadImage(TImage&) override {}
    void DrawImage(const TImage&, int, double, double, const DrawState&) override {}
    void PolyEnableColorMaterial() override {}
    void PolyBindTexture(const TImage&, int) override {}
    void PolyBegin(bool) override {}
    void PolyVertex(float, float, float, float, float, float, const uint8_t*, float, float) override {}
    void PolyEnd() override {}
    void SetBlendMode(int) override {}
    bool Present() override { return false; }
};
NoScreen gNoScreen;
// Never null: SetScreenDevice puts gNoScreen back when given null.
ScreenDevice* gScreen = &gNoScreen;
DrawState gState;
FramePacer gPacer;
bool gFullScreen = false;
PresentHook gPresentHook = nullptr;
// A list, because an ImageHandle is a pointer to an element and a list does not move its elements
// as it grows.
std::list<TImage> gImages;  // images live until the process ends

const unsigned char* LookUpFile(const std::string& address, size_t& size) {
    std::string name = address;
    const std::string prefix = "IncBin::";
    // "IncBin::ship.png" and "ship.png" therefore name the same file.
    if (name.compare(0, prefix.size(), prefix) == 0) name = name.substr(prefix.size());
    size = EmbeddedFileSize(name);
    return EmbeddedFileData(name);
}

// Screen position of a frame's pixel centre -> the frame's pixel, or -1.
struct Placement {
    const TImage* image;
    int frame;
    double x, y, cosA, sinA, sx, sy;

    bool Solid(double px, double py) const {
        // Undo the move, the rotation, then the scale.
        double dx = px - x, dy = py - y;
        // Turns the offset back by the drawing angle. The handle is the image point that sits at
        // (x, y): with handle 16, an image at x = 100 and no rotation or scale, the centre 100.5
        // gives 16.5, which is pixel 16.
        double rx = dx * cosA + dy * sinA;
        double ry = -dx * sinA + dy * cosA;
        double lx = rx / sx + image->handleX;
        double ly = ry / sy + image->handleY;
        // Tested before the cast, which would truncate -0.5 to pixel 0.
        if (lx < 0 || ly < 0) return false;
        int ix = static_cast<int>(lx), iy = static_cast<int>(ly);
        if (ix >= image->width || iy >= image->height) return false;
        const size_t f = static_cast<size_t>(frame);
        if (f >= image->pixels.size()) {
            // Released by the screen: the mask holds the same answer.
            const TImage::CollisionMask& m = image->masks[f];
            return (m.bits[static_cast<size_t>(iy) * m.stride + ix / 64] >> (ix % 64)) & 1;
        }
        const auto& px4 = image->pixels[f];
        // The fourth byte is alpha. The threshold must match the one in BuildCollisionMasks, or
        // the two overlap tests would disagree.
        return px4[(static_cast<size_t>(iy) * image->width + ix) * 4 + 3] >= 128;
    }

    void Bounds(double& x0, double& y0, double& x1, double& y1) const {
        // Starts inside out, so the first corner sets all four limits. All corners are needed
        // because rotation can make any of them the outermost.
        x0 = y0 = 1e30;
        x1 = y1 = -1e30;
        const double cx[4] = {0, 1, 0, 1}, cy[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            double lx = (cx[i] * image->width - image->handleX) * sx;
            double ly = (cy[i] * image->height - image->handleY) * sy;
            double wx = x + lx * cosA - ly * sinA, wy = y + lx * sinA + ly * cosA;
            x0 = std::min(x0, wx), y0 = std::min(y0, wy), x1 = std::max(x1, wx), y1 = std::max(y1, wy);
        }
    }
};

bool ValidFrame(ImageHandle image, int frame) {
    return image && frame >= 0 && frame < image->frames;
}
}  // namespace

void SetScreenDevice(ScreenDevice* device) { gScreen = device ? device : &gNoScreen; }
ScreenDevice* CurrentScreenDevice() { return gScreen; }
void SetPresentHook(PresentHook hook) { gPresentHook = hook; }
const DrawState& CurrentDrawState() { return gState; }

void Cls() {
    // Tells the trace before the device clears, so the lists of the frame are emptied as well.
    if (TraceSink* t = Tracer()) t->OnClear();
    gScreen->Clear();
}

void SetColor(int r, int g, int b) {
    // Out-of-range colours are clamped: 300 becomes 255 and -5 becomes 0.
    gState.r = std::clamp(r, 0, 255);
    gState.g = std::clamp(g, 0, 255);
    gState.b = std::clamp(b, 0, 255);
}

void SetAlpha(double a) { gState.alpha = static_cast<float>(std::clamp(a, 0.0, 1.0)); }

void SetBlend(int mode) {
    // Also kept here, so OpenGraphics can hand the mode to a newly opened screen.
    gState.blend = mode;
    gScreen->SetBlendMode(mode);
}

void SetDrawRotation(double degrees) { gState.rotation = static_cast<float>(degrees); }

void SetDrawScale(double sx, double sy) {
    gState.scaleX = static_cast<float>(sx);
    gState.scaleY = static_cast<float>(sy);
}

void DrawImageFrame(ImageHandle image, double x, double y, int frame) {
    // A null image or a frame out of range draws nothing and leaves no entry in the trace.
    if (!ValidFrame(image, frame)) return;
    if (TraceSink* t = Tracer()) t->OnImage(image->name, frame, x, y, gState);
    gScreen->DrawImage(*image, frame, x, y, gState);
}

// The plain overlap test, which asks both images about every pixel where their boxes meet.
// ImagesOverlap falls back on it for images without masks and must give the same answers. The
// current draw rotation and scale apply to both images.
int ImagesOverlapPerPixel(ImageHandle image1, double x1, double y1, int frame1, ImageHandle image2, double x2,
                          double y2, int frame2) {
    if (!ValidFrame(image1, frame1) || !ValidFrame(image2, frame2)) return 0;
    // Nothing is visible at scale 0, and Solid would divide by it.
    if (gState.scaleX == 0 || gState.scaleY == 0) return 0;
    const double rad = gState.rotation * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    Placement a{image1, frame1, x1, y1, c, s, gState.scaleX, gState.scaleY};
    Placement b{image2, frame2, x2, y2, c, s, gState.scaleX, gState.scaleY};
    double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    a.Bounds(ax0, ay0, ax1, ay1);
    b.Bounds(bx0, by0, bx1, by1);
    // Rounded outwards to whole pixels. If the boxes do not meet, the start is not below the end
    // and the loops do not run.
    const int px0 = static_cast<int>(std::floor(std::max(ax0, bx0)));
    const int py0 = static_cast<int>(std::floor(std::max(ay0, by0)));
    const int px1 = static_cast<int>(std::ceil(std::min(ax1, bx1)));
    const int py1 = static_cast<int>(std::ceil(std::min(ay1, by1)));
    for (int py = py0; py < py1; ++py) {
        for (int px = px0; px < px1; ++px) {
            // Each pixel is judged at its centre, half a pixel in from its corner.
            const double cx = px + 0.5, cy = py + 0.5;
            if (a.Solid(cx, cy) && b.Solid(cx, cy)) return 1;
        }
    }
    return 0;
}

// Packs each frame's solid pixels into one bit each and notes the box around them. It reads
// image.pixels, so it has to run while they are still there.
void BuildCollisionMasks(TImage& image) {
    image.masks.assign(static_cast<size_t>(image.frames), {});
    for (int f = 0; f < image.frames; ++f) {
        TImage::CollisionMask& m = image.masks[static_cast<size_t>(f)];
        const auto& px = image.pixels[static_cast<size_t>(f)];
        // Whole 64-bit words per row: a width of 64 needs one, 65 needs two.
        m.stride = (image.width + 63) / 64;
        m.bits.assign(static_cast<size_t>(m.stride) * image.height, 0);
        // With no solid pixel the box stays inside out (x1 below x0), which is how ImagesOverlap
        // recognises an empty frame.
        m.x0 = image.width, m.y0 = image.height, m.x1 = -1, m.y1 = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (px[(static_cast<size_t>(y) * image.width + x) * 4 + 3] < 128) continue;
                m.bits[static_cast<size_t>(y) * m.stride + x / 64] |= uint64_t{1} << (x % 64);
                m.x0 = std::min(m.x0, x), m.y0 = std::min(m.y0, y);
                m.x1 = std::max(m.x1, x), m.y1 = std::max(m.y1, y);
            }
        }
    }
}

namespace {
// The summed table of a mask, made when the frame is first tested (most
// images never are).
void MakeSums(const TImage& image, TImage::CollisionMask& m) {
    // One extra row and column of zeros, so that sums starting at the image's edge need no special
    // case.
    const size_t w1 = static_cast<size_t>(image.width) + 1;
    m.sums.assign(w1 * (static_cast<size_t>(image.height) + 1), 0);
    for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
        int row = 0;
        for (size_t x = 0; x < static_cast<size_t>(image.width); ++x) {
            row += static_cast<int>((m.bits[y * static_cast<size_t>(m.stride) + x / 64] >> (x % 64)) & 1);
            // Each entry counts the solid pixels above and to the left: this row so far plus the
            // entry one row higher.
            m.sums[(y + 1) * w1 + x + 1] = m.sums[y * w1 + x + 1] + row;
        }
    }
}

// One frame placed on the screen for the fast test: where its solid pixels
// can lie. The pixel test itself (in ImagesOverlap) makes exactly the
// reference's arithmetic, so both tests agree pixel for pixel.
struct MaskPlacement {
    const TImage* image;
    const TImage::CollisionMask* mask;
    double x, y, c, s, sx, sy;

    // False when no solid pixel of the frame can lie under the screen box
    // [x0, x1] x [y0, y1]: its corners taken into the frame, two pixels to spare.
    bool AnySolidUnder(double sx0, double sy0, double sx1, double sy1) const {
        double lx0 = 1e30, ly0 = 1e30, lx1 = -1e30, ly1 = -1e30;
        for (double px : {sx0, sx1}) {
            for (double py : {sy0, sy1}) {
                const double dx = px - x, dy = py - y;
                const double lx = (dx * c + dy * s) / sx + image->handleX;
                const double ly = (-dx * s + dy * c) / sy + image->handleY;
                lx0 = std::min(lx0, lx), lx1 = std::max(lx1, lx), ly0 = std::min(ly0, ly), ly1 = std::max(ly1, ly);
            }
        }
        // Widened by two pixels against rounding, then cut to the solid box, which also keeps the
        // table indices in range.
        const double ax = std::max(lx0 - 2, static_cast<double>(mask->x0));
        const double bx = std::min(lx1 + 2, static_cast<double>(mask->x1));
        const double ay = std::max(ly0 - 2, static_cast<double>(mask->y0));
        const double by = std::min(ly1 + 2, static_cast<double>(mask->y1));
        if (!(ax <= bx && ay <= by)) return false;
        const size_t w1 = static_cast<size_t>(image->width) + 1;
        const size_t ix0 = static_cast<size_t>(ax), iy0 = static_cast<size_t>(ay);
        // The ends are exclusive, one past the last pixel.
        const size_t ix1 = static_cast<size_t>(bx) + 1, iy1 = static_cast<size_t>(by) + 1;
        const std::vector<int>& t = mask->sums;
        // Four entries give the count in any box. For columns 2 to 4 and rows 1 to 3, with entries
        // written (row, column), it is (4,5) - (1,5) - (4,2) + (1,2).
        return t[iy1 * w1 + ix1] - t[iy0 * w1 + ix1] - t[iy1 * w1 + ix0] + t[iy0 * w1 + ix0] > 0;
    }

    // Screen box around the solid box, one pixel wider all round.
    void Bounds(double& bx0, double& by0, double& bx1, double& by1) const {
        bx0 = by0 = 1e30;
        bx1 = by1 = -1e30;
        // x1 is the last solid column, so its far edge is x1 + 1; the other 1 is the spare pixel.
        const double cxs[2] = {mask->x0 - 1.0, mask->x1 + 2.0}, cys[2] = {mask->y0 - 1.0, mask->y1 + 2.0};
        for (double lxc : cxs) {
            for (double lyc : cys) {
                double lx = (lxc - image->handleX) * sx, ly = (lyc - image->handleY) * sy;
                double wx = x + lx * c - ly * s, wy = y + lx * s + ly * c;
                bx0 = std::min(bx0, wx), by0 = std::min(by0, wy), bx1 = std::max(bx1, wx), by1 = std::max(by1, wy);
            }
        }
    }

    // Narrows [lo, hi] to the pixels of row cy whose centres can fall inside
    // the solid box, with two pixels to spare on each side for rounding.
    void RowSpan(double cy, int& lo, int& hi) const {
        const double dy = cy - y;
        // Along the row the local coordinates are a*t + b with t = centre - x.
        auto clip = [&](double a, double b, double low, double high) {
            // The coordinate hardly changes along the row, as when the image is not rotated, so
            // the whole row is either kept or dropped. Setting hi below lo marks it as empty.
            if (std::fabs(a) < 1e-9) {
                const double margin = 1e-4 * (1 + std::fabs(b));
                if (b < std::min(low, high) - margin || b > std::max(low, high) + margin) hi = lo - 1;
                return;
            }
            double t0 = (low - b) / a, t1 = (high - b) / a;
            // A negative slope or a mirrored scale turns the two ends round.
            if (t0 > t1) std::swap(t0, t1);
            // Goes back from an offset to a pixel number: the centre of pixel p is p + 0.5, so p =
            // t + x - 0.5.
            const double p0 = std::floor(t0 + x - 0.5) - 2, p1 = std::ceil(t1 + x - 0.5) + 2;
            // Compared as doubles before the cast, so a far-off value never has to fit into an
            // int.
            if (p0 > lo) lo = p0 > hi ? hi + 1 : static_cast<int>(p0);
            if (p1 < hi) hi = p1 < lo ? lo - 1 : static_cast<int>(p1);
        };
        // lx = (t*c + dy*s) / sx + hx within [x0, x1 + 1); ly = (-t*s + dy*c) / sy + hy likewise.
        clip(c, dy * s, (mask->x0 - image->handleX) * sx, (mask->x1 + 1 - image->handleX) * sx);
        if (lo > hi) return;
        clip(-s, dy * c, (mask->y0 - image->handleY) * sy, (mask->y1 + 1 - image->handleY) * sy);
    }
};
}  // namespace

int ImagesOverlap(ImageHandle image1, double x1, double y1, int frame1, ImageHandle image2, double x2, double y2,
                  int frame2) {
    // The cheap tests come first: valid frames, empty masks, boxes that miss each other, then the
    // summed tables. Only pairs that pass them all are compared pixel by pixel.
    if (!ValidFrame(image1, frame1) || !ValidFrame(image2, frame2)) return 0;
    if (static_cast<int>(image1->masks.size()) != image1->frames ||
        static_cast<int>(image2->masks.size()) != image2->frames)
        return ImagesOverlapPerPixel(image1, x1, y1, frame1, image2, x2, y2, frame2);
    if (gState.scaleX == 0 || gState.scaleY == 0) return 0;
    TImage::CollisionMask& ma = image1->masks[static_cast<size_t>(frame1)];
    TImage::CollisionMask& mb = image2->masks[static_cast<size_t>(frame2)];
    if (ma.x1 < ma.x0 || mb.x1 < mb.x0) return 0;
    // Must be there before AnySolidUnder reads them. They are stored in the image, so later tests
    // of the frame reuse them.
    if (ma.sums.empty()) MakeSums(*image1, ma);
    if (mb.sums.empty()) MakeSums(*image2, mb);
    const double rad = gState.rotation * 3.14159265358979323846 / 180.0;
    const double c = std::cos(rad), s = std::sin(rad);
    const MaskPlacement a{image1, &ma, x1, y1, c, s, gState.scaleX, gState.scaleY};
    const MaskPlacement b{image2, &mb, x2, y2, c, s, gState.scaleX, gState.scaleY};
    double ax0, ay0, ax1, ay1, bx0, by0, bx1, by1;
    a.Bounds(ax0, ay0, ax1, ay1);
    b.Bounds(bx0, by0, bx1, by1);
    const double left = std::max(ax0, bx0), top = std::max(ay0, by0);
    const double right = std::min(ax1, bx1), bottom = std::min(ay1, by1);
    if (left >= right || top >= bottom) return 0;
    const int px0 = static_cast<int>(std::floor(left)), py0 = static_cast<int>(std::floor(top));
    const int px1 = static_cast<int>(std::ceil(right)), py1 = static_cast<int>(std::ceil(bottom));
    // A common solid pixel needs both images to have one in the shared box, so one refusal is
    // enough.
    if (!a.AnySolidUnder(px0, py0, px1, py1) || !b.AnySolidUnder(px0, py0, px1, py1)) return 0;
    // The column terms dx*c and dx*s of both images, made once: each pixel then
    // costs two additions per image, with the reference's own roundings.
    const size_t width = static_cast<size_t>(px1 - px0);
    thread_local std::vector<double> columns;
    // Four arrays in one buffer, which is reused between calls: an overlap 40 pixels wide takes
    // 160 doubles.
    columns.resize(4 * width);
    double* const acx = columns.data();
    double* const asx = acx + width;
    double* const bcx = asx + width;
    double* const bsx = bcx + width;
    for (size_t i = 0; i < width; ++i) {
        const double cx = px0 + static_cast<double>(i) + 0.5;
        const double da = cx - x1, db = cx - x2;
        acx[i] = da * c, asx[i] = da * s, bcx[i] = db * c, bsx[i] = db * s;
    }
    const bool unit = gState.scaleX == 1 && gState.scaleY == 1;  // x / 1 is x: no division needed
    const double sx = gState.scaleX, sy = gState.scaleY;
    // Takes coordinates already turned back, so only the scale and the handle remain to be undone.
    auto solid = [sx, sy, unit](const MaskPlacement& p, double rx, double ry) {
        const double lx = (unit ? rx : rx / sx) + p.image->handleX;
        const double ly = (unit ? ry : ry / sy) + p.image->handleY;
        if (lx < 0 || ly < 0) return false;
        const int ix = static_cast<int>(lx), iy = static_cast<int>(ly);
        const TImage::CollisionMask& m = *p.mask;
        // Besides saving work, this keeps the index inside the mask.
        if (ix < m.x0 || ix > m.x1 || iy < m.y0 || iy > m.y1) return false;
        return ((m.bits[static_cast<size_t>(iy) * m.stride + static_cast<size_t>(ix) / 64] >> (ix % 64)) & 1) != 0;
    };
    // The rows are narrowed to the smaller solid box; the other is asked per pixel.
    const auto area = [](const TImage::CollisionMask& m) { return (m.x1 - m.x0 + 1.0) * (m.y1 - m.y0 + 1.0); };
    // Either choice gives the same answer, because a hit has to be solid in both images; the
    // smaller box just leaves fewer pixels to visit.
    const MaskPlacement& narrow = area(ma) <= area(mb) ? a : b;
    for (int py = py0; py < py1; ++py) {
        const double cy = py + 0.5;
        // hi is the last pixel to test, while px1 is one past it.
        int lo = px0, hi = px1 - 1;
        narrow.RowSpan(cy, lo, hi);
        const double dya = cy - y1, dyb = cy - y2;
        const double aSin = dya * s, aCos = dya * c, bSin = dyb * s, bCos = dyb * c;
        for (int px = lo; px <= hi; ++px) {
            const size_t i = static_cast<size_t>(px - px0);
            // The sums are the rotation from Placement::Solid, dx*c + dy*s and -dx*s + dy*c, with
            // the row's share added to the stored column's share.
            if (solid(a, acx[i] + aSin, -asx[i] + aCos) && solid(b, bcx[i] + bSin, -bsx[i] + bCos)) return 1;
        }
    }
    return 0;
}

// Steps of 16, 17 and 17 ms add up to 50 ms for three frames, which is 60 frames a second in whole
// milliseconds.
void FramePacer::Pace() {
    static const int kSteps[3] = {16, 17, 17};
    const int now = MillisecondClock();
    const int wait = ClockDiff(nextDue, now);
    // The next frame falls due at most one step (the one last added) from now;
    // a longer wait means the clock went back, or moved on too far for a
    // difference to tell (a long suspend).
    const int lastStep = kSteps[(step + 2) % 3];
    if (!scheduled || wait < 0 || wait > lastStep) {
        // First frame, a late one or a jump of the clock: the schedule starts again from now.
        nextDue = ClockAdd(now, kSteps[0]);
        step = 1;
        scheduled = true;
        return;
    }
    SleepMillis(wait);
    // Added to the due time and not to the present time, so small errors in sleeping do not pile
    // up.
    nextDue = ClockAdd(nextDue, kSteps[step]);
    step = (step + 1) % 3;
}

void PresentFrame(int) {
    const bool paced = gScreen->Present();
    // A device that returns true has done its own timing, and pacing again would slow the game
    // down. The hook runs last, once the frame has been presented and paced.
    if (!paced) gPacer.Pace();
    if (gPresentHook) gPresentHook();
}

void SelectGraphicsDriver(const std::string&, int) {}
std::string GraphicsDriverName() { return "OpenGL"; }

std::string WindowCaption;

void OpenGraphics(int width, int height, int depth, int, int) {
    gFullScreen = depth != 0;
    gPacer.Reset();
    gScreen->Open(width, height, gFullScreen, WindowCaption);
    // A mode chosen earlier went to the device of that moment, so it is sent again after opening.
    gScreen->SetBlendMode(gState.blend);
}

bool IsFullScreen() { return gFullScreen; }
void HideMousePointer() { gScreen->HideMouse(); }

namespace {
struct DecodedImage {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
// Files being decoded ahead, by address.
PreparedWork<std::string, DecodedImage> gPreparedImages;

DecodedImage DecodeImageFile(const unsigned char* data, size_t size) {
    DecodedImage d;
    d.ok = DecodePng(data, size, d.width, d.height, d.rgba);
    ReleaseFilePages(data, size);  // read once
    return d;
}

// The file decoded, by a preparation or now.
DecodedImage DecodeAddress(const std::string& address) {
    // Uses the result decoded ahead if there is one; otherwise the file is decoded here and the
    // caller waits for it.
    if (std::optional<DecodedImage> prepared = gPreparedImages.Take(address)) return std::move(*prepared);
    size_t size = 0;
    const unsigned char* data = LookUpFile(address, size);
    return DecodeImageFile(data, size);
}

ImageHandle MakeImage(const DecodedImage& decoded, int cellWidth, int cellHeight, int firstCell, int cellCount) {
    const int w = decoded.width, h = decoded.height;
    const std::vector<uint8_t>& sheet = decoded.rgba;
    // Has to come before the divisions: a failed decode may leave the width and height at 0, and
    // LoadImageFile passes them on as the cell size.
    if (!decoded.ok) return nullptr;
    // Cells that do not fit whole are left out: a sheet 100 pixels wide holds three cells of 32.
    const int perRow = w / cellWidth, rows = h / cellHeight;
    // A request that runs past the last cell is refused as a whole, before an image is added to
    // the list.
    if (perRow * rows < firstCell + cellCount) return nullptr;
    TImage& image = gImages.emplace_back();
    image.width = cellWidth;
    image.height = cellHeight;
    image.frames = cellCount;
    for (int n = 0; n < cellCount; ++n) {
        // Cells are numbered row by row from the top left: with four 32 by 32 cells per row, cell
        // 6 starts at x = 64, y = 32.
        const int cell = firstCell + n, cx = (cell % perRow) * cellWidth, cy = (cell / perRow) * cellHeight;
        std::vector<uint8_t> px(static_cast<size_t>(cellWidth) * cellHeight * 4);
        for (int y = 0; y < cellHeight; ++y) {
            const uint8_t* src = &sheet[(static_cast<size_t>(cy + y) * w + cx) * 4];
            std::copy(src, src + cellWidth * 4, &px[static_cast<size_t>(y) * cellWidth * 4]);
        }
        image.pixels.push_back(std::move(px));
    }
    // Must come before the upload, since the screen may release the pixels from which the masks
    // are made.
    BuildCollisionMasks(image);
    gScreen->UploadImage(image);
    return &image;
}
}  // namespace

void PrepareImageFiles(const std::vector<std::string>& addresses) {
    std::vector<std::pair<const unsigned char*, size_t>> files;
    for (const std::string& address : addresses) {
        size_t size = 0;
        // The files are looked up here, in the order of the addresses, so index i means the same
        // file in both lists.
        const unsigned char* data = LookUpFile(address, size);
        files.emplace_back(data, size);
    }
    gPreparedImages.Prepare(addresses, 3,
                            [files](size_t i) { return DecodeImageFile(files[i].first, files[i].second); });
}

ImageHandle LoadImageStrip(const std::string& address, int cellWidth, int cellHeight, int firstCell, int cellCount,
                           int) {
    // Rules out zero and negative sizes before MakeImage divides by them.
    if (cellWidth <= 0 || cellHeight <= 0 || cellCount <= 0 || firstCell < 0) return nullptr;
    return MakeImage(DecodeAddress(address), cellWidth, cellHeight, firstCell, cellCount);
}

ImageHandle LoadImageFile(const std::string& address, int) {
    const DecodedImage decoded = DecodeAddress(address);
    // The whole picture becomes one cell and one frame; if decoding failed, MakeImage returns
    // null.
    return MakeImage(decoded, decoded.width, decoded.height, 0, 1);
}

void CenterImageHandle(ImageHandle image) {
    if (!image) return;
    // Position and rotation then refer to the middle of the image. An odd size gives a half: width
    // 33 puts the handle at 16.5.
    image->handleX = image->width * 0.5f;
    image->handleY = image->height * 0.5f;
}
