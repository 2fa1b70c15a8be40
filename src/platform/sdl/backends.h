// The real backends, on SDL2 with OpenGL and SDL2_mixer.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/timing.h"

// SDL scancode (and the key's character for letters and digits) to a Windows
// virtual-key code; 0 for keys the game has no code for.
int ScancodeToVirtualKey(int scancode, int keycode, bool numLock);

struct GLLineBatch;

class GLScreen : public ScreenDevice {
public:
    // hidden: an invisible window, for rendering screenshots offscreen.
    explicit GLScreen(bool hidden = false) : hidden_(hidden) {}
    ~GLScreen() override;
    void Open(int width, int height, bool fullscreen, const std::string& caption) override;
    void HideMouse() override;
    void Clear() override;
    void UploadImage(TImage& image) override;
    void DrawImage(const TImage& image, int frame, double x, double y, const DrawState& state) override;
    void PolyEnableColorMaterial() override;
    void PolyBindTexture(const TImage& image, int frame) override;
    void PolyBegin(bool fan) override;
    void PolyVertex(float x, float y, float z, float nx, float ny, float nz, const uint8_t rgba[4], float u,
                    float v) override;
    void PolyEnd() override;
    void SetBlendMode(int mode) override;
    bool Present() override;
    // The back buffer as RGBA rows from the top, at 1024 x 768.
    bool Capture(std::vector<uint8_t>& rgba, int& width, int& height);
    bool IsOpen() const { return window_ != nullptr; }

private:
    void SetViewport();
    void FlushLines();
    void DrawLineBatch();
    bool DrawCachedLines();
    bool hidden_;
    void* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool inPrimitive_ = false;
    unsigned polyTexture_ = 0;  // the glow lines' texture
    bool glowDot_ = false;      // ... is the glow dot
    int blendMode_ = kBlendAdditive;
    std::shared_ptr<GLLineBatch> batch_;  // glow lines not yet sent
    int logicalW_ = 1024, logicalH_ = 768;
    std::vector<TImage*> uploads_;
    std::vector<std::shared_ptr<void>> textures_;  // per image, freed with the screen
};

class SDLInput : public InputDevice {
public:
    void Pump() override;
    void WaitEvent() override;
    void Rest() override;

private:
    void Handle(const void* event);
    void* joystick_ = nullptr;
};

class SDLTime : public TimeSource {
public:
    int Now() override;
    void Sleep(int ms) override;
};

// SDL2_mixer; without a sound device every load fails and the game runs on
// silently.
AudioDevice* CreateMixerAudio();
// An Ogg Vorbis sound decoded whole into the open mixer's format: the bytes
// Mix_LoadWAV_RW gives for it, or none when it cannot be decoded here. Safe
// on several threads at once.
std::vector<uint8_t> DecodeSoundForMixer(const unsigned char* data, size_t size);

// A processor fault shows a message box naming it ("EXCEPTION_ACCESS_VIOLATION"
// and the like), then ends the process by the same signal.
void InstallFaultHandler();

// Writes RGBA rows to a PNG file.
bool WritePng(const char* path, const std::vector<uint8_t>& rgba, int width, int height);
