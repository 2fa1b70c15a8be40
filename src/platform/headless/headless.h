// The headless backends: a virtual millisecond clock, scripted input, timed
// silent audio and a recording of every presented frame.
#pragma once
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/timing.h"
#include "platform/trace.h"

class VirtualClock : public TimeSource {
public:
    explicit VirtualClock(int start) : now_(start) {}
    int Now() override { return now_; }
    void Sleep(int ms) override {
        if (ms > 0) now_ = ClockAdd(now_, ms);  // wraps as the real clock does
    }
    // The network is real: its waits take real time here too.
    void SleepReal(int ms) override {
        if (ms <= 0) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        Sleep(ms);
    }

private:
    int now_;
};

struct ScriptEvent {
    int frame = 0;
    enum Kind { Down, Up, Press, JoyDown, JoyUp, JoyAxis } kind = Down;
    int code = 0;
    double value = 0;
};

// Parses "FRAME down KEY" lines and the like; false with a message on a bad line.
bool ParseInputScript(const std::string& text, std::vector<ScriptEvent>& events, std::string& error);

// Scripted input. Events of frame F are delivered before the first key query
// after the F-th presented frame. While the program waits without presenting,
// the clock moves on and the next events are delivered in order.
class ScriptedInput : public InputDevice {
public:
    ScriptedInput(std::vector<ScriptEvent> events, TimeSource& clock);
    void Pump() override;
    void WaitEvent() override;
    // Called after each presented frame.
    void FramePresented();
    int PresentedFrames() const { return frames_; }

private:
    void Deliver(const ScriptEvent& e);
    void ReleasePresses();
    bool DeliverNext();
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    std::vector<int> pendingUps_;
    TimeSource& clock_;
    int frames_ = 0;
    int queriesSinceFrame_ = 0;
};

// Exit code of a run whose screenshot could not be taken or written.
constexpr int kShotFailed = 4;

// A screen that draws nothing, or draws with OpenGL on SDL's offscreen video
// driver when screenshots are wanted.
class HeadlessScreen : public ScreenDevice {
public:
    HeadlessScreen(std::unique_ptr<ScreenDevice> renderer, std::string shotDir, std::set<int> shotFrames,
                   bool allShots);
    void Open(int width, int height, bool fullscreen, const std::string& caption) override;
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

private:
    std::unique_ptr<ScreenDevice> renderer_;
    std::string shotDir_;
    std::set<int> shotFrames_;
    bool allShots_;
    int frame_ = 0;
};

// Silent audio that knows how long each sound lasts, on the virtual clock.
AudioDevice* CreateHeadlessAudio(TimeSource& clock);
// The volume a channel of the current headless audio device stands at (0 for
// no such channel or another device).
float HeadlessChannelVolume(int channel);

// Writes one JSON object per presented frame.
class TraceWriter : public TraceSink {
public:
    TraceWriter(std::FILE* out, bool withDraw) : out_(out), withDraw_(withDraw) {}
    void OnText(const char* font, double column, double row, const std::string& text) override;
    void OnSound(const std::string& key) override;
    void OnLine(float x1, float y1, float x2, float y2, int32_t colour, float width) override;
    void OnImage(const std::string& image, int frame, double x, double y, const DrawState& state) override;
    void OnClear() override;
    void EndFrame(int frame, int ms);

private:
    std::FILE* out_;
    bool withDraw_;
    std::string texts_, sounds_, lines_, images_;
    std::string line_;  // reused for each frame's line
    int lineCount_ = 0, imageCount_ = 0;
};

std::string JsonString(const std::string& s);
std::string JsonNumber(double v);
