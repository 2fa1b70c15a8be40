// The sound device on SDL2_mixer. Short sounds are decoded whole into chunks
// and play on their own mixer channel. Streamed sounds (the music tracks) are
// decoded while they play, on SDL_mixer's single music stream: the channel a
// stream was last played on stands for that stream, and only while it is the
// current music. The game plays one music track at a time, so starting one
// track ending the other changes nothing it can see.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/sdl/backends.h"

namespace {
class MixerAudio : public AudioDevice {
public:
    void Init(int channels) override {
        if (open_ || channels <= 0) return;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "No sound: %s\n", SDL_GetError());
            return;
        }
        Mix_Init(MIX_INIT_OGG);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            std::fprintf(stderr, "No sound: %s\n", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        channels_.assign(static_cast<size_t>(Mix_AllocateChannels(channels)), Channel{});
        open_ = true;
    }

    // The data is built into the program and outlives every sound made from it.
    int CreateSound(const unsigned char* data, size_t size, bool stream) override {
        if (!open_ || !data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return 0;
        SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
        if (!rw) return 0;
        SoundData s;
        if (stream) {
            s.music = Mix_LoadMUS_RW(rw, 1);  // reads from the memory as it plays
        } else {
            s.chunk = Mix_LoadWAV_RW(rw, 1);
        }
        if (!s.music && !s.chunk) return 0;
        sounds_.push_back(s);
        return static_cast<int>(sounds_.size());
    }

    bool Play(int channel, int sound, bool loop) override {
        Channel* c = At(channel);
        if (!c || sound < 1 || sound > static_cast<int>(sounds_.size())) return false;
        const SoundData& s = sounds_[static_cast<size_t>(sound - 1)];
        StopChannel(channel, *c);
        if (s.music) {
            Mix_VolumeMusic(ToMixer(c->volume));
            if (Mix_PlayMusic(s.music, loop ? -1 : 1) != 0) return false;
            musicChannel_ = channel;
            c->music = s.music;
            return true;
        }
        Mix_Volume(channel, ToMixer(c->volume));
        return Mix_PlayChannel(channel, s.chunk, loop ? -1 : 0) == channel;
    }

    void SetVolume(int channel, float volume) override {
        Channel* c = At(channel);
        if (!c) return;
        c->volume = volume;
        if (c->music) {
            if (OwnsMusic(channel, *c)) Mix_VolumeMusic(ToMixer(volume));
        } else {
            Mix_Volume(channel, ToMixer(volume));
        }
    }

    bool IsPlaying(int channel) override {
        Channel* c = At(channel);
        if (!c) return false;
        if (c->music) return OwnsMusic(channel, *c) && Mix_PlayingMusic();
        return Mix_Playing(channel) != 0;
    }

    void Stop(int channel) override {
        if (Channel* c = At(channel)) StopChannel(channel, *c);
    }

    void SetPaused(int channel, bool paused) override {
        Channel* c = At(channel);
        if (!c) return;
        if (c->music) {
            if (!OwnsMusic(channel, *c)) return;
            if (paused) {
                Mix_PauseMusic();
            } else {
                Mix_ResumeMusic();
            }
        } else if (paused) {
            Mix_Pause(channel);
        } else {
            Mix_Resume(channel);
        }
    }

private:
    struct SoundData {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    struct Channel {
        Mix_Music* music = nullptr;  // the stream last played here, if any
        float volume = 1.0f;
    };

    static int ToMixer(float volume) {
        return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
    }

    Channel* At(int channel) {
        if (!open_ || channel < 0 || channel >= static_cast<int>(channels_.size())) return nullptr;
        return &channels_[static_cast<size_t>(channel)];
    }

    // Whether the music stream still plays what this channel started.
    bool OwnsMusic(int channel, const Channel& c) const { return c.music && musicChannel_ == channel; }

    void StopChannel(int channel, Channel& c) {
        if (c.music) {
            if (OwnsMusic(channel, c)) {
                Mix_HaltMusic();
                musicChannel_ = -1;
            }
            c.music = nullptr;
        } else {
            Mix_HaltChannel(channel);
        }
    }

    bool open_ = false;
    std::vector<Channel> channels_;
    std::vector<SoundData> sounds_;
    int musicChannel_ = -1;
};
}  // namespace

AudioDevice* CreateMixerAudio() { return new MixerAudio(); }
