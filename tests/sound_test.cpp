// The sound wrapper on the timed headless audio device.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "core/assets.h"
#include "platform/embedded.h"
#include "platform/headless/headless.h"
#include "platform/trace.h"

#include "recording_audio.h"
#include "trace_recorder.h"

namespace {
// Length of a built-in sound in milliseconds, read independently of the device.
double LengthMs(const std::string& name) {
    // Gives -1 when the file is not built in or cannot be opened as Ogg Vorbis, so the length
    // checks in the tests fail instead of using a wrong number.
    const size_t size = EmbeddedFileSize(name);
    if (size == 0) return -1;
    // The stream is opened for reading only, so the const data behind the cast is not written.
    std::FILE* f = fmemopen(const_cast<unsigned char*>(EmbeddedFileData(name)), size, "rb");
    if (!f) return -1;
    OggVorbis_File vf;
    if (ov_open(f, &vf, nullptr, 0) != 0) {
        // When ov_open fails the file still belongs to the caller and must be closed here; after a
        // success ov_clear does it.
        std::fclose(f);
        return -1;
    }
    const double seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);  // closes f
    return seconds * 1000.0;
}

const std::string kDing = "res\\DingSnd.ogg";

// The headless device on its own.
class HeadlessAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltInFiles();
        // 100 channels, numbered 0 to 99; a later test relies on 100 being refused.
        device->Init(100);
    }
    int Create(const std::string& name) {
        return device->CreateSound(EmbeddedFileData(name), EmbeddedFileSize(name), false);
    }
    // The device works from this very clock, so the clock is declared first and outlives it. Tests
    // move time by sleeping on it, without any real waiting.
    VirtualClock clock{5000};
    std::unique_ptr<AudioDevice> device{CreateHeadlessAudio(clock)};
};

TEST_F(HeadlessAudioTest, RefusesDataThatIsNotOggVorbis) {
    // Begins with the mark of an Ogg page, so looking at the first four bytes alone would not be
    // enough to refuse it.
    const unsigned char text[] = "OggS but not really an Ogg Vorbis stream";
    EXPECT_EQ(device->CreateSound(text, sizeof text, false), 0);
    EXPECT_EQ(device->CreateSound(nullptr, 0, false), 0);
    // A cut-off file: the headers are there, the length cannot be known.
    const size_t size = EmbeddedFileSize(kDing);
    // Makes sure that 64 bytes really are only a part of the file.
    ASSERT_GT(size, 64u);
    EXPECT_EQ(device->CreateSound(EmbeddedFileData(kDing), 64, false), 0);
    // The refusals leave the device able to load good data.
    EXPECT_GT(Create(kDing), 0);
}

TEST_F(HeadlessAudioTest, PositionsHoldAcrossTheClocksWrap) {
    // The last whole millisecond before the end. A length of 812.3 would give 813 - 1 = 812: still
    // playing at 812, over at 813. An exact 800 would give 799.
    const int last = static_cast<int>(std::ceil(LengthMs(kDing))) - 1;
    const int ding = Create(kDing);
    ASSERT_GT(ding, 0);
    // Replaces the time in place, and must come before Play so that the start is taken close to
    // the largest int.
    clock = VirtualClock(INT_MAX - 20);
    ASSERT_TRUE(device->Play(9, ding, false));
    clock.Sleep(10);
    device->SetPaused(9, true);
    clock.Sleep(30);  // paused across the wrap
    device->SetPaused(9, false);
    // 10 ms were played before the pause and the 30 paused ones do not count, so this reaches
    // exactly the last audible millisecond.
    clock.Sleep(last - 10);
    EXPECT_TRUE(device->IsPlaying(9));
    clock.Sleep(1);
    EXPECT_FALSE(device->IsPlaying(9));
}

TEST_F(HeadlessAudioTest, OneShotPlaysForItsLengthAndPauseFreezesIt) {
    const double length = LengthMs(kDing);
    ASSERT_GT(length, 100);
    const int last = static_cast<int>(std::ceil(length)) - 1;  // the last millisecond it sounds
    const int ding = Create(kDing);
    ASSERT_GT(ding, 0);

    ASSERT_TRUE(device->Play(9, ding, false));
    clock.Sleep(last);
    EXPECT_TRUE(device->IsPlaying(9));
    clock.Sleep(1);
    EXPECT_FALSE(device->IsPlaying(9));

    ASSERT_TRUE(device->Play(9, ding, false));
    clock.Sleep(50);
    device->SetPaused(9, true);
    clock.Sleep(60000);
    EXPECT_TRUE(device->IsPlaying(9)) << "a paused sound has not ended";
    device->SetPaused(9, false);
    // 50 ms were heard before the minute of pause; the remaining last - 50 bring the sound to its
    // final millisecond.
    clock.Sleep(last - 50);
    EXPECT_TRUE(device->IsPlaying(9));
    clock.Sleep(1);
    EXPECT_FALSE(device->IsPlaying(9));
}

TEST_F(HeadlessAudioTest, LoopsUntilStoppedAndPlayRestartsTheChannel) {
    const int ding = Create(kDing);
    ASSERT_TRUE(device->Play(3, ding, true));
    clock.Sleep(600000);
    EXPECT_TRUE(device->IsPlaying(3));
    device->Stop(3);
    EXPECT_FALSE(device->IsPlaying(3));

    const int length = static_cast<int>(LengthMs(kDing));
    ASSERT_TRUE(device->Play(3, ding, false));
    clock.Sleep(length - 10);
    ASSERT_TRUE(device->Play(3, ding, false));
    // Without the restart the sound would now be 10 ms past its end; with it, only 20 ms have been
    // played.
    clock.Sleep(20);
    EXPECT_TRUE(device->IsPlaying(3)) << "playing again starts from the beginning";

    EXPECT_FALSE(device->Play(100, ding, false)) << "only the 100 channels exist";
    // One sound was created, so the next number belongs to none. The refused call must also leave
    // channel 4 idle.
    EXPECT_FALSE(device->Play(4, ding + 1, false)) << "no such sound";
    EXPECT_FALSE(device->IsPlaying(4));
}

// The wrapper with the game's 33 sounds loaded in order.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltInFiles();
        // Load numbers start again at 1 after the reset, and the tests depend on it because a
        // sound's load number is also its channel.
        ResetSoundModuleForTests();
        SetAudioDevice(&recording);
        InitSoundModule();
    }
    void TearDown() override {
        SetTracer(nullptr);
        // Runs before the fixture's members are destroyed, so the module no longer holds the
        // recorder when it goes away.
        ResetSoundModuleForTests();
        SetAudioDevice(nullptr);
    }
    void LoadGameSounds() {
        // The table's order decides the channel of each sound; moving an entry changes the numbers
        // expected in the tests below.
        for (const SoundEntry& s : kSoundTable) {
            const std::string name = std::string("res\\") + s.name + ".ogg";
            const int loaded = Sound::Load(name, s.stream, s.loop);
            // Success is required only of files that are built in. An absent one still uses up its
            // number, so the sounds after it keep their channels.
            if (EmbeddedFileSize(name) > 0) {
                EXPECT_EQ(loaded, 1) << name;
            }
        }
    }
    float Volume(int channel) { return recording.Volume(channel); }

    VirtualClock clock{100000};
    std::unique_ptr<AudioDevice> headless{CreateHeadlessAudio(clock)};
    // Passes calls on to the headless device and notes the channels played and stopped and the
    // volumes set. It refers to that device and so is declared after it.
    RecordingAudio recording{*headless};
};

TEST_F(SoundTest, KeysIgnoreCaseAndEachSoundPlaysOnItsLoadNumber) {
    LoadGameSounds();
    TraceRecorder trace;
    SetTracer(&trace);
    Sound::Play("sIrEnSnD");
    Sound::Play("PLAYERSHOOTSND");
    Sound::Play("dingsnd");
    Sound::Play("Guardian9Speak");
    EXPECT_EQ(recording.plays, (std::vector<int>{2, 4, 9, 25}));
    EXPECT_EQ(Sound::IsPlaying("SIRENSND"), 1);
    EXPECT_EQ(Sound::IsPlaying("PlayerShootSnd"), 1);
    // The trace gets the keys in lower case, however the caller wrote them.
    EXPECT_EQ(trace.sounds, (std::vector<std::string>{"sirensnd", "playershootsnd", "dingsnd", "guardian9speak"}));
}

TEST_F(SoundTest, FailedLoadKeepsTheLaterChannelNumbers) {
    // Static, so the bytes stay valid after the test for a registry that refers to them.
    static const unsigned char kNotOgg[] = "not a sound";
    RegisterEmbeddedFile("res\\Broken.ogg", kNotOgg, sizeof kNotOgg);
    EXPECT_EQ(Sound::Load("res\\Klaxxon.ogg", 0, 0), 1);
    EXPECT_EQ(Sound::Load("res\\SirenSnd.ogg", 0, 1), 1);
    // This failed load uses up number 3 and the next one number 4, so the sound loaded fifth plays
    // on channel 5 and not 3.
    EXPECT_EQ(Sound::Load("res\\Broken.ogg", 0, 0), 0);
    EXPECT_EQ(Sound::Load("res\\NotBuiltIn.ogg", 0, 0), 0);
    EXPECT_EQ(Sound::Load("res\\PlayerShootSnd.ogg", 0, 0), 1);
    Sound::Play("broken");
    Sound::Play("playershootsnd");
    EXPECT_EQ(recording.plays, (std::vector<int>{5}));
    // Nothing to stop, pause or set for a sound that did not load, and it is not playing.
    Sound::Stop("broken");
    Sound::ChannelVolume("broken", 0.5f);
    Sound::Pause("broken", 0);
    EXPECT_TRUE(recording.stops.empty());
    EXPECT_EQ(Sound::IsPlaying("broken"), 0);
    EXPECT_EQ(Sound::IsPlaying("nosuchkey"), 0);
}

TEST_F(SoundTest, LoopingSoundStartsOnceUntilStopped) {
    LoadGameSounds();
    Sound::Stop("ThrustSnd");  // never played: left alone
    EXPECT_TRUE(recording.stops.empty());

    Sound::Play("ThrustSnd");
    clock.Sleep(500);
    // The loop is still running, so this call does not reach the device; a restart would be heard
    // as a break in the sound.
    Sound::Play("ThrustSnd");
    EXPECT_EQ(recording.plays, (std::vector<int>{8}));
    clock.Sleep(60000);
    EXPECT_EQ(Sound::IsPlaying("thrustsnd"), 1);

    Sound::Stop("ThrustSnd");
    EXPECT_EQ(Sound::IsPlaying("thrustsnd"), 0);
    Sound::Play("ThrustSnd");
    EXPECT_EQ(recording.plays, (std::vector<int>{8, 8}));
    EXPECT_EQ(Sound::IsPlaying("thrustsnd"), 1);
}

TEST_F(SoundTest, OneShotRestartsOnItsChannelWithoutCuttingOthers) {
    LoadGameSounds();
    const double ding = LengthMs(kDing);
    // Leaves room for the 100 ms played after the restart below.
    ASSERT_GT(ding, 200);
    EXPECT_EQ(Sound::IsPlaying("DingSnd"), 0) << "never played";

    Sound::Play("DingSnd");
    Sound::Play("EnemyDie");
    clock.Sleep(static_cast<int>(ding) - 50);
    Sound::Play("DingSnd");  // still sounding: starts again
    // 50 ms past the point where the first playing would have ended, so only a restart explains
    // that it still sounds.
    clock.Sleep(100);
    EXPECT_EQ(Sound::IsPlaying("DingSnd"), 1);
    EXPECT_EQ(Sound::IsPlaying("EnemyDie"), 1);
    // The repeated ding is a second start on its own channel 9; EnemyDie on 11 is left alone.
    EXPECT_EQ(recording.plays, (std::vector<int>{9, 11, 9}));

    clock.Sleep(10000);
    EXPECT_EQ(Sound::IsPlaying("DingSnd"), 0) << "ended by itself";
    Sound::Play("DingSnd");
    EXPECT_EQ(Sound::IsPlaying("DingSnd"), 1);

    // Stopping an ended one-shot stops its idle channel; it plays again afterwards.
    clock.Sleep(10000);
    Sound::Stop("DingSnd");
    // Having been played once is enough for Stop to reach the device, unlike the sound never
    // played in the looping test.
    EXPECT_EQ(recording.stops, (std::vector<int>{9}));
    Sound::Play("DingSnd");
    EXPECT_EQ(Sound::IsPlaying("DingSnd"), 1);
}

TEST_F(SoundTest, ChannelVolumeIsKeptAcrossStopsAndPlays) {
    LoadGameSounds();
    Sound::ChannelVolume("SirenSnd", 0.3f);
    // -1 is what the recorder reports for a channel that was given no volume yet.
    EXPECT_EQ(Volume(2), -1) << "before the first play the volume is only stored";
    Sound::Play("SirenSnd");
    EXPECT_FLOAT_EQ(Volume(2), 0.3f);

    Sound::ChannelVolume("sirensnd", 0.0f);
    EXPECT_FLOAT_EQ(Volume(2), 0.0f);
    EXPECT_EQ(Sound::IsPlaying("SirenSnd"), 1) << "silenced, not stopped";
    Sound::Stop("SirenSnd");
    Sound::Play("SirenSnd");
    EXPECT_FLOAT_EQ(Volume(2), 0.0f) << "starts silent after a stop";
    Sound::ChannelVolume("SirenSnd", 0.5f);
    EXPECT_FLOAT_EQ(Volume(2), 0.5f);

    Sound::GlobalVolume(50);
    // The global value is a percentage multiplied with the sound's own volume: 0.5 * 50 / 100 =
    // 0.25, applied at once to a sound already playing.
    EXPECT_FLOAT_EQ(Volume(2), 0.25f);
    Sound::Play("DingSnd");
    // No volume was set for this sound, so it counts as 1 and only the global half remains.
    EXPECT_FLOAT_EQ(Volume(9), 0.5f);
}

TEST_F(SoundTest, PauseHoldsTheSoundAndLetsItBeStartedAgain) {
    LoadGameSounds();
    Sound::Play("SirenSnd");
    Sound::Play("AttractSpeak");
    clock.Sleep(1000);
    // The second argument 0 holds the sounds and 1 lets them go on; the key "all" reaches every
    // sound playing here.
    Sound::Pause("all", 0);
    clock.Sleep(60000);
    EXPECT_EQ(Sound::IsPlaying("AttractSpeak"), 1) << "paused, not ended";
    Sound::Pause("all", 1);
    clock.Sleep(1000);
    // Only 2 seconds have been played so far. Had the paused minute counted, the speech would have
    // ended, as it does within the 10 seconds that follow.
    EXPECT_EQ(Sound::IsPlaying("AttractSpeak"), 1);
    clock.Sleep(10000);
    EXPECT_EQ(Sound::IsPlaying("AttractSpeak"), 0);

    // A paused looping sound counts as not started: Play starts it over.
    Sound::Pause("SirenSnd", 0);
    Sound::Play("SirenSnd");
    // Channel 2 appears twice, although Play on a loop that is running is ignored.
    EXPECT_EQ(recording.plays, (std::vector<int>{2, 16, 2}));
}
}  // namespace
