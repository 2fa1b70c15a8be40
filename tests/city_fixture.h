// A game's sequences over the headless backends: virtual clock, timed silent
// audio that keeps each channel's volume, recorded drawing, and a hook that
// sees every presented frame and may change the game's state before the next.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "render/linetables.h"
#include "render/starfield.h"

#include "recording_audio.h"
#include "trace_recorder.h"

// What one presented frame drew and played, with the values sampled at its end.
struct Frame {
    std::vector<DrawnLine> lines;
    std::vector<DrawnImage> images;
    std::vector<std::string> texts, sounds;
    std::map<std::string, float> values;
};

constexpr int kSirenChannel = 2, kMusicChannel = 32;

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadBuiltInImagesOnce();
        CenterImageHandles();
        CreateLineTables();
        SetTimeSource(&clock);
        SetScreenDevice(nullptr);
        OpenGraphics(1024, 768, 0, 60, 0);  // a fresh 60 Hz schedule on this clock
        ResetSoundModuleForTests();
        SetAudioDevice(&audio);
        InitSoundModule();
        LoadSounds();
        Sound::Play("musicgame");
        Sound::ChannelVolume("musicgame", 0.5f);
        SeedRandom(4711);
        Input().Flush();
        ClearGameLists();
        Stars2List.Clear();
        CreateRotatingStars();
        Score = 0, Level = 1, Wave = 3, Lives = 3, GameOver = 0, DemoMode = 0;
        PlayerX = 512, PlayerY = 640, PlayerSpeedX = PlayerSpeedY = 0, PlayerFacing = 0;
        current = this;
        SetTracer(&rec);
        SetPresentHook(&SequenceTest::Hook);
    }
    void TearDown() override {
        SetPresentHook(nullptr);
        SetTracer(nullptr);
        current = nullptr;
        ClearGameLists();
        Stars2List.Clear();
        ResetSoundModuleForTests();
        SetAudioDevice(nullptr);
        OpenGraphics(1024, 768, 0, 60, 0);  // leave no schedule of this clock behind
        SetTimeSource(nullptr);
        SetDrawRotation(0);
    }

    // Values sampled at the end of every frame, by name.
    virtual void Sample(Frame& f) { (void)f; }

    static void Hook() {
        SequenceTest* t = current;
        Frame f;
        f.lines.swap(t->rec.lines);
        f.images.swap(t->rec.images);
        f.texts.swap(t->rec.texts);
        f.sounds.swap(t->rec.sounds);
        t->Sample(f);
        t->frames.push_back(std::move(f));
        if (t->onFrame) t->onFrame(static_cast<int>(t->frames.size()));
    }

    float Volume(int channel) { return audio.Volume(channel); }

    inline static SequenceTest* current = nullptr;
    VirtualClock clock{100000};
    std::unique_ptr<AudioDevice> headless{CreateHeadlessAudio(clock)};
    RecordingAudio audio{*headless};
    TraceRecorder rec;
    std::vector<Frame> frames;
    std::function<void(int)> onFrame;  // called with the number of frames presented so far
};
