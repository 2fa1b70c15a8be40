// The SDL2_mixer sound device: sounds decoded ahead on threads of their own
// are the very chunks SDL_mixer would have made, and loading in the usual
// order gives the usual handles.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/assets.h"
#include "platform/embedded.h"
#include "platform/sdl/backends.h"

namespace {
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        RegisterBuiltInFiles();
        device.reset(CreateMixerAudio());
        device->Init(100);
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&freq, &format, &channels)) GTEST_SKIP() << "no sound device";
        for (const SoundEntry& s : kSoundTable) {
            const std::string name = std::string("res\\") + s.name + ".ogg";
            if (s.stream == 0) sounds.push_back({EmbeddedFileData(name), EmbeddedFileSize(name)});
        }
        ASSERT_EQ(sounds.size(), 31u);
    }
    void TearDown() override {
        device.reset();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::unique_ptr<AudioDevice> device;
    std::vector<SoundSource> sounds;
};

TEST_F(MixerAudioTest, DecodedAsSdlMixerDecodes) {
    for (const SoundSource& s : sounds) {
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(s.data, static_cast<int>(s.size)), 1);
        ASSERT_NE(chunk, nullptr);
        const std::vector<uint8_t> ours = DecodeSoundForMixer(s.data, s.size);
        ASSERT_EQ(ours.size(), chunk->alen) << "the sound's length";
        EXPECT_EQ(ours, std::vector<uint8_t>(chunk->abuf, chunk->abuf + chunk->alen));
        Mix_FreeChunk(chunk);
    }
    const unsigned char junk[] = "OggS but not really";
    EXPECT_TRUE(DecodeSoundForMixer(junk, sizeof junk).empty());
}

TEST_F(MixerAudioTest, PreparedSoundsLoadInOrderAndPlay) {
    // Something that is not a sound among them: it fails as it would unprepared.
    static const unsigned char junk[] = "not a sound at all";
    std::vector<SoundSource> prepared = sounds;
    prepared.insert(prepared.begin() + 3, {junk, sizeof junk});
    device->PrepareSounds(prepared);
    int expected = 0;
    for (const SoundSource& s : prepared) {
        const int handle = device->CreateSound(s.data, s.size, false);
        if (s.data == junk) {
            EXPECT_EQ(handle, 0);
            continue;
        }
        EXPECT_EQ(handle, ++expected);
    }
    // Loaded again, unprepared: the same sounds by SDL_mixer itself.
    for (const SoundSource& s : sounds) EXPECT_EQ(device->CreateSound(s.data, s.size, false), ++expected);
    // Each plays the samples SDL_mixer would have made of it (a mono sound
    // is kept as one side and made whole for playing), again and again.
    // Looping: a sound that ended would let go of its samples.
    const int n = static_cast<int>(sounds.size());
    for (int handle = 1; handle <= 2 * n; ++handle) {
        SCOPED_TRACE(handle);
        ASSERT_TRUE(device->Play(5, handle, true));
        EXPECT_TRUE(device->IsPlaying(5));
        const Mix_Chunk* playing = Mix_GetChunk(5);
        ASSERT_NE(playing, nullptr);
        const SoundSource& s = sounds[static_cast<size_t>((handle - 1) % n)];
        Mix_Chunk* own = Mix_LoadWAV_RW(SDL_RWFromConstMem(s.data, static_cast<int>(s.size)), 1);
        ASSERT_EQ(playing->alen, own->alen);
        EXPECT_EQ(std::memcmp(playing->abuf, own->abuf, own->alen), 0);
        Mix_FreeChunk(own);
    }
    device->Stop(5);
    EXPECT_FALSE(device->IsPlaying(5));
    // Over a channel that is still playing another sound: that one stops.
    ASSERT_TRUE(device->Play(6, 1, true));
    ASSERT_TRUE(device->Play(6, 2, true));
    EXPECT_TRUE(device->IsPlaying(6));
    // A sound that has ended is not playing, and plays again.
    ASSERT_TRUE(device->Play(7, 9, false));  // the bell, short
    for (int wait = 0; wait < 300 && device->IsPlaying(7); ++wait) SDL_Delay(10);
    EXPECT_FALSE(device->IsPlaying(7));
    ASSERT_TRUE(device->Play(7, 9, true));
    EXPECT_TRUE(device->IsPlaying(7));
}
}  // namespace
