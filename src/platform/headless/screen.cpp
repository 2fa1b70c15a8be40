/*
 * Counts the presented frames, passes drawing on to an optional renderer and saves chosen frames
 * as PNG files. Without a renderer the drawing calls do nothing, but frames are still counted. A
 * picture that cannot be read back or written ends the program through ProgramEnd.
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/headless/headless.h"
#include "platform/process.h"
#include "platform/sdl/backends.h"

HeadlessScreen::HeadlessScreen(std::unique_ptr<ScreenDevice> renderer, std::string shotDir, std::set<int> shotFrames,
                               bool allShots)
    : renderer_(std::move(renderer)), shotDir_(std::move(shotDir)), shotFrames_(std::move(shotFrames)),
      allShots_(allShots) {}

void HeadlessScreen::Open(int width, int height, bool fullscreen, const std::string& caption) {
    if (renderer_) renderer_->Open(width, height, fullscreen, caption);
}
void HeadlessScreen::Clear() {
    if (renderer_) renderer_->Clear();
}
void HeadlessScreen::UploadImage(TImage& image) {
    if (renderer_) renderer_->UploadImage(image);
}
void HeadlessScreen::DrawImage(const TImage& image, int frame, double x, double y, const DrawState& state) {
    if (renderer_) renderer_->DrawImage(image, frame, x, y, state);
}
void HeadlessScreen::PolyEnableColorMaterial() {
    if (renderer_) renderer_->PolyEnableColorMaterial();
}
void HeadlessScreen::PolyBindTexture(const TImage& image, int frame) {
    if (renderer_) renderer_->PolyBindTexture(image, frame);
}
void HeadlessScreen::PolyBegin(bool fan) {
    if (renderer_) renderer_->PolyBegin(fan);
}
void HeadlessScreen::PolyVertex(float x, float y, float z, float nx, float ny, float nz, const uint8_t rgba[4],
                                float u, float v) {
    if (renderer_) renderer_->PolyVertex(x, y, z, nx, ny, nz, rgba, u, v);
}
void HeadlessScreen::PolyEnd() {
    if (renderer_) renderer_->PolyEnd();
}
void HeadlessScreen::SetBlendMode(int mode) {
    if (renderer_) renderer_->SetBlendMode(mode);
}

bool HeadlessScreen::Present() {
    ++frame_;
    // Only a GLScreen can be captured and presented here. With no renderer the cast gives null and
    // the block is skipped.
    if (auto* gl = dynamic_cast<GLScreen*>(renderer_.get())) {
        if (allShots_ || shotFrames_.count(frame_)) {
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            char path[4096];
            // The number is padded to six digits: frame 42 in folder "out" becomes out/000042.png.
            std::snprintf(path, sizeof path, "%s/%06d.png", shotDir_.c_str(), frame_);
            // Read before Present, because OpenGL does not promise the back buffer's contents
            // after a swap.
            if (!gl->Capture(rgba, w, h)) {
                std::fprintf(stderr, "varnol-headless: cannot read back frame %d for %s\n", frame_, path);
                throw ProgramEnd{kShotFailed};
            }
            // Cleared first, so that a failure which leaves it at 0 can be reported as an encoding
            // failure.
            errno = 0;
            if (!WritePng(path, rgba, w, h)) {
                // Kept at once, since the printing below may change errno.
                const int error = errno;
                std::fprintf(stderr, "varnol-headless: cannot write %s: %s\n", path,
                             error ? std::strerror(error) : "PNG encoding failed");
                throw ProgramEnd{kShotFailed};
            }
        }
        gl->Present();
    }
    return false;  // paced on the virtual clock
}
