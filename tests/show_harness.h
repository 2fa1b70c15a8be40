// Runs the attract screens in-process on the headless backends: a virtual
// clock, keys pressed from a per-frame hook, silent timed audio whose volumes
// are recorded, and a summary of every presented frame telling which screen
// drew it.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "frontend/attract.h"
#include "frontend/mainmenu.h"
#include "frontend/bigenemydemo.h"
#include "frontend/extraship.h"
#include "frontend/scorepage.h"
#include "game/city.h"
#include "game/effects.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/timing.h"
#include "platform/trace.h"
#include "render/linetables.h"

#include "recording_audio.h"
#include "trace_recorder.h"

struct ShownImage {
    std::string image;
    int frame;
    double x, y, rotation;
};

struct ShownFrame {
    int index = 0;            // from 1
    std::string screen;       // narrator, extra, demo, reveal, scoring, page
    int screenFrame = 0;      // from 1 within the screen
    int ms = 0;
    int lines = 0;
    std::vector<ShownImage> images;
    std::vector<std::string> texts, sounds;
    float musicVolume = -1;   // the device volume of "musicmenu"
    float menuMusicVolume = 0;
    bool speaking = false;    // "AttractSpeak" still playing after the frame
    int blend = 0;
    float alpha = 0;
    // Values of the screens after the frame's own changes.
    float extraShipAnim = 0, blastScale = 0, cityScale = 0, ringA = 0, ringB = 0;
    int lettersDone = 0, demoFrame = 0, bigExplosions = 0, blips = 0;
    float demoShipA = 0, demoShipY = 0;
    int demoShipSpin = 0;
    std::vector<DrawnLine> lineList;

    const ShownImage* Find(const std::string& image) const {
        for (const ShownImage& i : images)
            if (i.image == image) return &i;
        return nullptr;
    }
};

class ShowHarness : public ::testing::Test, public TraceSink, public InputDevice {
protected:
    // The musicmenu sound's channel is its load number.
    static constexpr int kMusicMenuChannel = 33;

    void SetUp() override {
        LoadBuiltInImagesOnce();
        Current() = this;
        SetTimeSource(&clock);
        SetInputDevice(this);
        Input().Flush();
        ResetSoundModuleForTests();
        recording.onVolume = [](int channel, float volume) {
            if (channel == kMusicMenuChannel && Current())
                Current()->musicVolumes.push_back({static_cast<int>(Current()->frames.size()), volume});
        };
        SetAudioDevice(&recording);
        InitSoundModule();
        LoadSounds();
        OpenGraphics(1024, 768, 0, 60, 0);
        CreateLineTables();
        SeedRandom(4711);
        SetTracer(this);
        SetPresentHook(&ShowHarness::OnPresent);
        frames.clear();
        onFrame = nullptr;
        keepLines = false;

        for (auto* clear : {+[] { LettersList.Clear(); }, +[] { BigExplosionList.Clear(); },
                            +[] { BlipsList.Clear(); }, +[] { SwirlList.Clear(); }})
            clear();
        AttractAborted = AnyKeyHit = LastKey = 0;
        InAttract = 0;
        DemoIndex = 17;
        MenuMusicVolume = 0.5f;
        SetBlend(kBlendAdditive);
        SetAlpha(1);
        SetDrawRotation(0);
        Sound::Play("musicmenu");
        Sound::ChannelVolume("musicmenu", MenuMusicVolume);
        musicVolumes.clear();
    }

    void TearDown() override {
        SetPresentHook(nullptr);
        SetTracer(nullptr);
        SetInputDevice(nullptr);
        SetAudioDevice(nullptr);
        ResetSoundModuleForTests();
        SetTimeSource(nullptr);
        Input().Flush();
        Current() = nullptr;
    }

    // Called after each presented frame, before the frame's key queries:
    // presses made here are seen by that frame's poll.
    std::function<void(const ShownFrame&)> onFrame;
    std::vector<ShownFrame> frames;
    bool keepLines = false;
    // Every volume given to "musicmenu", after how many presented frames.
    std::vector<std::pair<int, float>> musicVolumes;

    static void Press(int code) {
        Input().KeyEvent(code, true);
        Input().KeyEvent(code, false);
    }

    // Frames of one screen, in order.
    std::vector<const ShownFrame*> Of(const std::string& screen) const {
        std::vector<const ShownFrame*> out;
        for (const ShownFrame& f : frames)
            if (f.screen == screen) out.push_back(&f);
        return out;
    }
    // The screens in the order they ran, each with its frame count.
    std::vector<std::pair<std::string, int>> Screens() const {
        std::vector<std::pair<std::string, int>> out;
        for (const ShownFrame& f : frames) {
            if (out.empty() || out.back().first != f.screen) out.push_back({f.screen, 0});
            ++out.back().second;
        }
        return out;
    }

    VirtualClock clock{100000};
    std::unique_ptr<AudioDevice> headless{CreateHeadlessAudio(clock)};

private:
    RecordingAudio recording{*headless};
    ShownFrame current_;

    static ShowHarness*& Current() {
        static ShowHarness* harness = nullptr;
        return harness;
    }

    // Which screen drew the frame, from what it drew.
    std::string Classify(const ShownFrame& f) const {
        for (const std::string& t : f.texts)
            if (t.find("last score:") != std::string::npos) return "page";
        for (const ShownImage& i : f.images) {
            if (i.image == "ImgEnemyBlue") return "demo";
            if (i.image == "ImgAll") return "scoring";
            if (i.image == "ImgShip" && i.x == 140) return "extra";
        }
        if (frames.empty() || frames.back().screen == "narrator") return "narrator";
        if (ShapeLineCount == 151) return "scoring";  // the title zooming in
        return "reveal";
    }

    static void OnPresent() {
        ShowHarness& h = *Current();
        ShownFrame f = std::move(h.current_);
        h.current_ = ShownFrame{};
        f.index = static_cast<int>(h.frames.size()) + 1;
        f.ms = MillisecondClock();
        f.musicVolume = h.recording.Volume(kMusicMenuChannel);
        f.menuMusicVolume = MenuMusicVolume;
        f.speaking = Sound::IsPlaying("AttractSpeak") != 0;
        f.blend = CurrentDrawState().blend;
        f.alpha = CurrentDrawState().alpha;
        f.extraShipAnim = ExtraShipAnim;
        f.blastScale = BlastScale;
        f.cityScale = CityScale;
        f.ringA = CityRingAAngle;
        f.ringB = CityRingBAngle;
        f.lettersDone = LettersDone;
        f.demoFrame = DemoFrame;
        f.demoShipA = DemoShipA;
        f.demoShipY = DemoShipY;
        f.demoShipSpin = DemoShipSpin;
        f.bigExplosions = BigExplosionList.Count();
        f.blips = BlipsList.Count();
        f.screen = h.Classify(f);
        f.screenFrame = (!h.frames.empty() && h.frames.back().screen == f.screen) ? h.frames.back().screenFrame + 1 : 1;
        if (!h.keepLines) f.lineList.clear();
        h.frames.push_back(std::move(f));
        if (h.frames.size() > 20000) throw std::runtime_error("the show never ends");
        if (h.onFrame) h.onFrame(h.frames.back());
    }

    // TraceSink
    void OnText(const char*, double, double, const std::string& text) override { current_.texts.push_back(text); }
    void OnSound(const std::string& key) override { current_.sounds.push_back(key); }
    void OnLine(float x1, float y1, float x2, float y2, int32_t colour, float width) override {
        ++current_.lines;
        if (keepLines) current_.lineList.push_back({x1, y1, x2, y2, colour, width});
    }
    void OnImage(const std::string& image, int frame, double x, double y, const DrawState& state) override {
        current_.images.push_back({image, frame, x, y, state.rotation});
    }
    // InputDevice: keys come only from the frame hook.
    void Pump() override {}
    void WaitEvent() override { throw std::runtime_error("waiting for a key"); }
};
