// Runs a screen's own loop over the headless backends: keys scripted by frame
// exactly as varnol-headless takes them ("FRAME press KEY"), a virtual clock,
// and a record of every presented frame.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/timing.h"
#include "platform/trace.h"
#include "render/linetables.h"

#include "trace_recorder.h"

struct FrameRecord {
    std::vector<DrawnLine> lines;
    std::vector<DrawnImage> images;
    std::vector<std::string> texts;  // "font column row text", as TraceRecorder writes them
    std::vector<std::string> sounds;
    DrawState state;  // the drawing state when the frame was presented
    std::vector<double> values;  // whatever the fixture's Sample() picks
};

// Thrown by the present hook when a screen runs past the frame limit.
struct FrameLimitReached {};

// A grid text as the recorder writes it.
inline std::string GridText(const char* font, double column, double row, const std::string& text) {
    return std::string(font) + " " + std::to_string(column) + " " + std::to_string(row) + " " + text;
}

inline bool HasText(const FrameRecord& f, const std::string& text) {
    for (const std::string& t : f.texts)
        if (t == text) return true;
    return false;
}

class ScreenRun : public ::testing::Test {
protected:
    void SetUp() override {
        LoadBuiltInImagesOnce();
        CreateLineTables();
        Input().Flush();
        SetTimeSource(&clock_);
        Script("");
        SetTracer(&rec_);
        Current() = this;
        SetPresentHook(&ScreenRun::OnPresent);
        LastKey = AnyKeyHit = AttractAborted = 0;
        SetColor(255, 255, 255);
        SetAlpha(1);
        SetBlend(kBlendAdditive);
        SetDrawRotation(0);
    }
    void TearDown() override {
        SetPresentHook(nullptr);
        Current() = nullptr;
        SetTracer(nullptr);
        SetInputDevice(nullptr);
        SetTimeSource(nullptr);
        Input().Flush();
        SetAlpha(1);
        SetBlend(kBlendAdditive);
    }

    // Replaces the input script; frames count from the next presented frame.
    void Script(const std::string& text) {
        std::vector<ScriptEvent> events;
        std::string error;
        ASSERT_TRUE(ParseInputScript(text, events, error)) << error;
        input_ = std::make_unique<ScriptedInput>(std::move(events), clock_);
        SetInputDevice(input_.get());
    }

    // What was drawn or played since the last presented frame.
    const TraceRecorder& Pending() const { return rec_; }
    void Forget() { rec_ = TraceRecorder{}; }

    // Picks program-wide values into each frame's record.
    virtual void Sample(FrameRecord&) {}

    std::vector<FrameRecord> frames;
    int frameLimit = 3000;

private:
    static ScreenRun*& Current() {
        static ScreenRun* current = nullptr;
        return current;
    }
    static void OnPresent() {
        ScreenRun* self = Current();
        self->input_->FramePresented();
        FrameRecord f;
        f.lines = std::move(self->rec_.lines);
        f.images = std::move(self->rec_.images);
        f.texts = std::move(self->rec_.texts);
        f.sounds = std::move(self->rec_.sounds);
        f.state = CurrentDrawState();
        self->Sample(f);
        self->rec_ = TraceRecorder{};
        self->frames.push_back(std::move(f));
        if (static_cast<int>(self->frames.size()) >= self->frameLimit) throw FrameLimitReached{};
    }

    VirtualClock clock_{100000};
    std::unique_ptr<ScriptedInput> input_;
    TraceRecorder rec_;
};
