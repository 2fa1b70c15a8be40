// In-process game over the headless backends: a virtual clock, silent timed
// audio with the game's sounds, the game's images, a screen that draws
// nothing, and a record of each presented frame's texts and sounds. A test can
// act before each frame's key queries through OnFrame.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "core/program.h"
#include "platform/audio.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/mathutil.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/timing.h"
#include "platform/trace.h"
#include "render/linetables.h"

#include "trace_recorder.h"

struct GameFrameRecord {
    std::vector<std::string> texts;   // "font column row text"
    std::vector<std::string> sounds;  // keys played since the last frame
    std::vector<DrawnImage> images;
    int lines = 0;
    float musicVolume = 0;  // the game music's channel volume at the present
    DrawState drawState;    // the drawing state left at the present

    bool HasText(const std::string& t) const {
        for (const auto& s : texts)
            if (s == t) return true;
        return false;
    }
    bool Played(const std::string& key) const {
        for (const auto& s : sounds)
            if (s == key) return true;
        return false;
    }
};

class GameFixture : public ::testing::Test {
protected:
    struct FrameSink : TraceSink {
        GameFrameRecord current;
        void OnText(const char* font, double column, double row, const std::string& text) override {
            current.texts.push_back(std::string(font) + " " + Num(column) + " " + Num(row) + " " + text);
        }
        void OnSound(const std::string& key) override { current.sounds.push_back(key); }
        void OnLine(float, float, float, float, int32_t, float) override { ++current.lines; }
        void OnImage(const std::string& image, int frame, double x, double y, const DrawState&) override {
            current.images.push_back({image, frame, x, y});
        }
        static std::string Num(double v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", v);
            return buf;
        }
    };

    void SetUp() override {
        Self() = this;
        clock_ = std::make_unique<VirtualClock>(100000);
        SetTimeSource(clock_.get());
        audio_.reset(CreateHeadlessAudio(*clock_));
        SetAudioDevice(audio_.get());
        SetScreenDevice(nullptr);  // a screen that draws nothing
        OpenGraphics(1024, 768, 0, 60, 0);  // a fresh 60 Hz schedule on this clock
        LoadBuiltInImagesOnce();
        CenterImageHandles();
        ResetSoundModuleForTests();
        InitSoundModule();
        LoadSounds();
        SetTracer(&sink_);
        SetPresentHook(&GameFixture::Presented);
        Input().Flush();
        SeedRandom(12345);
        ClearGameLists();
        StarsList.Clear();
        Stars2List.Clear();
        CreateLineTables();
        CreateSinTables();
        Score = 0;
        Level = 1;
        Wave = 1;
        Lives = 4;
        GameOver = 0;
        DemoMode = 0;
        PlayerX = 512;
        PlayerY = 640;
        Sound::ChannelVolume("musicgame", 0.5f);
        Sound::Play("musicgame");
        sink_.current = {};
    }

    void TearDown() override {
        SetPresentHook(nullptr);
        SetTracer(nullptr);
        OpenGraphics(1024, 768, 0, 60, 0);  // leave no schedule on this clock behind
        SetScreenDevice(nullptr);
        SetAudioDevice(nullptr);
        SetTimeSource(nullptr);
        ResetSoundModuleForTests();
        ClearGameLists();
        Input().Flush();
        SetAlpha(1);
        SetDrawRotation(0);
        SetDrawScale(1, 1);
        Self() = nullptr;
    }

    // The game music's channel volume now.
    static float MusicChannelVolume() {
        for (const SoundChannel& c : SoundChannels())
            if (c.key == "musicgame") return HeadlessChannelVolume(c.channel);
        return -1;
    }

    // Sounds played since the last present.
    const std::vector<std::string>& PendingSounds() const { return sink_.current.sounds; }

    std::vector<GameFrameRecord> frames;
    // Runs after each present, with the number of frames presented so far.
    std::function<void(int)> OnFrame;
    std::unique_ptr<VirtualClock> clock_;

private:
    static GameFixture*& Self() {
        static GameFixture* self = nullptr;
        return self;
    }
    static void Presented() {
        GameFixture* f = Self();
        if (!f) return;
        f->sink_.current.musicVolume = MusicChannelVolume();
        f->sink_.current.drawState = CurrentDrawState();
        f->frames.push_back(std::move(f->sink_.current));
        f->sink_.current = {};
        if (f->OnFrame) f->OnFrame(static_cast<int>(f->frames.size()));
    }

    std::unique_ptr<AudioDevice> audio_;
    FrameSink sink_;
};
