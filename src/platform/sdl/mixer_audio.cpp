// The sound device on SDL2_mixer. Short sounds are decoded whole into chunks
// and play on their own mixer channel. Streamed sounds (the music tracks) are
// decoded while they play, on SDL_mixer's single music stream: the channel a
// stream was last played on stands for that stream, and only while it is the
// current music. The game plays one music track at a time, so starting one
// track ending the other changes nothing it can see.
#include <SDL.h>
#include <SDL_mixer.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <list>
#include <optional>
#include <vector>

#include "platform/background.h"
#include "platform/embedded.h"
#include "platform/sdl/backends.h"

namespace {
// Ogg Vorbis read from memory.
struct MemoryFile {
    const unsigned char* data;
    size_t size, pos;
};

size_t MemRead(void* out, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    const size_t n = std::min(size * count, f->size - f->pos);
    std::memcpy(out, f->data + f->pos, n);
    f->pos += n;
    return size ? n / size : 0;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(f->pos)
                                                                          : static_cast<ogg_int64_t>(f->size);
    if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(f->size)) return -1;
    f->pos = static_cast<size_t>(base + offset);
    return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

// Decodes whole into the open mixer's format, as SDL_mixer's own loader
// does: the samples read as 16-bit words and put through an audio stream to
// the mixer's rate, format and channels. Empty when it fails.
std::vector<uint8_t> DecodeVorbis(const SoundSource& source, int freq, Uint16 format, int channels) {
    std::vector<uint8_t> out;
    MemoryFile file{source.data, source.size, 0};
    const ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return out;
    const vorbis_info* info = ov_info(&vf, -1);
    SDL_AudioStream* stream =
        info ? SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(info->channels), static_cast<int>(info->rate),
                                  format, static_cast<Uint8>(channels), freq)
             : nullptr;
    bool ok = stream != nullptr;
    // Grown once: at the same rate the length is known ahead.
    if (const ogg_int64_t frames = ov_pcm_total(&vf, -1); ok && frames > 0 && info->rate == freq)
        out.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels) * SDL_AUDIO_BITSIZE(format) / 8);
    std::vector<char> buf(8192);
    auto drain = [&] {
        for (int n; (n = SDL_AudioStreamAvailable(stream)) > 0;) {
            const size_t at = out.size();
            out.resize(at + static_cast<size_t>(n));
            const int got = SDL_AudioStreamGet(stream, out.data() + at, n);
            out.resize(at + static_cast<size_t>(std::max(got, 0)));
            if (got <= 0) break;
        }
    };
    while (ok) {
        int section = 0;
        const long n = ov_read(&vf, buf.data(), static_cast<int>(buf.size()), SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1,
                               &section);
        if (n == 0) break;
        const vorbis_info* now = ov_info(&vf, section);
        // A chained file that changes its layout is left to SDL_mixer.
        ok = n > 0 && now && now->channels == info->channels && now->rate == info->rate &&
             SDL_AudioStreamPut(stream, buf.data(), static_cast<int>(n)) == 0;
        if (ok) drain();
    }
    if (ok) ok = SDL_AudioStreamFlush(stream) == 0;
    if (ok) drain();
    if (stream) SDL_FreeAudioStream(stream);
    ov_clear(&vf);
    if (!ok) out.clear();
    return out;
}

// Samples of the mixer's format; for a mono sound on a stereo mixer (16-bit
// sides alike throughout) only one side, to be made whole when played.
struct DecodedSound {
    std::vector<uint8_t> samples;
    bool oneSide = false;
};

DecodedSound DecodeAndSplit(const SoundSource& source, int freq, Uint16 format, int channels) {
    DecodedSound d{DecodeVorbis(source, freq, format, channels)};
    if (!d.samples.empty()) ReleaseFilePages(source.data, source.size);  // read once
    const std::vector<uint8_t>& pcm = d.samples;
    if (channels != 2 || SDL_AUDIO_BITSIZE(format) != 16 || pcm.empty() || pcm.size() % 4 != 0) return d;
    for (size_t i = 0; i < pcm.size(); i += 4)
        if (pcm[i] != pcm[i + 2] || pcm[i + 1] != pcm[i + 3]) return d;
    std::vector<uint8_t> side(pcm.size() / 2);
    for (size_t i = 0, o = 0; i < pcm.size(); i += 4, o += 2) {
        side[o] = pcm[i];
        side[o + 1] = pcm[i + 1];
    }
    return {std::move(side), true};
}
}  // namespace

std::vector<uint8_t> DecodeSoundForMixer(const unsigned char* data, size_t size) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&freq, &format, &channels)) return {};
    return DecodeVorbis({data, size}, freq, format, channels);
}

namespace {
class MixerAudio : public AudioDevice {
public:
    ~MixerAudio() override {
        if (!open_) return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (size_t i = 0; i < channels_.size(); ++i) ReleaseExpanded(channels_[i]);
        for (const SoundData& s : sounds_) {
            if (s.chunk) Mix_FreeChunk(s.chunk);
            if (s.music) Mix_FreeMusic(s.music);
        }
        prepared_.Clear();  // waits for the threads
    }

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
        } else if (TakePrepared(data, size, s)) {
            SDL_RWclose(rw);
        } else {
            s.chunk = Mix_LoadWAV_RW(rw, 1);
            if (s.chunk) ReleaseFilePages(data, size);
        }
        if (!s.music && !s.chunk && !s.mono) return 0;
        s.source = {data, size};
        sounds_.push_back(s);
        return static_cast<int>(sounds_.size());
    }

    // SDL_mixer decodes one sound at a time (under its lock): these are
    // decoded on threads of their own, and a sound that cannot be is left to
    // Mix_LoadWAV_RW.
    void PrepareSounds(const std::vector<SoundSource>& sounds) override {
        if (!open_ || sounds.empty()) return;
        int freq = 0, channels = 0;
        Uint16 format = 0;
        if (!Mix_QuerySpec(&freq, &format, &channels)) return;
        std::vector<SoundKey> keys;
        for (const SoundSource& sound : sounds) keys.emplace_back(sound.data, sound.size);
        prepared_.Prepare(keys, 4, [sounds, freq, format, channels](size_t i) {
            return DecodeAndSplit(sounds[i], freq, format, channels);
        });
    }

    bool Play(int channel, int sound, bool loop) override {
        Channel* c = At(channel);
        if (!c || sound < 1 || sound > static_cast<int>(sounds_.size())) return false;
        const SoundData& s = sounds_[static_cast<size_t>(sound - 1)];
        StopChannel(channel, *c);
        ReleaseUnused();
        if (s.music) {
            Mix_VolumeMusic(ToMixer(c->volume));
            if (Mix_PlayMusic(s.music, loop ? -1 : 1) != 0) return false;
            // Another track that played before is read again only when played.
            for (const SoundData& other : sounds_)
                if (other.music && other.music != s.music) ReleaseFilePages(other.source.data, other.source.size);
            musicChannel_ = channel;
            c->music = s.music;
            return true;
        }
        Mix_Volume(channel, ToMixer(c->volume));
        Mix_Chunk* chunk = s.mono ? Expand(channel, *c, *s.mono) : s.chunk;
        return chunk && Mix_PlayChannel(channel, chunk, loop ? -1 : 0) == channel;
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
        ReleaseUnused();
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
    struct Channel {
        Mix_Music* music = nullptr;  // the stream last played here, if any
        float volume = 1.0f;
        Mix_Chunk* chunk = nullptr;     // a mono sound made whole for playing here
        std::vector<uint8_t> expanded;  // ... its samples
    };
    struct SoundData {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
        const std::vector<uint8_t>* mono = nullptr;  // one side of a mono sound
        SoundSource source{};                        // the encoded data
    };
    using SoundKey = std::pair<const unsigned char*, size_t>;  // the encoded data

    // The prepared decoding of this data, if any: a chunk, or one side of a
    // mono sound.
    bool TakePrepared(const unsigned char* data, size_t size, SoundData& s) {
        std::optional<DecodedSound> prepared = prepared_.Take({data, size});
        if (!prepared) return false;
        DecodedSound& decoded = *prepared;
        std::vector<uint8_t>& pcm = decoded.samples;
        if (pcm.empty() || pcm.size() > UINT32_MAX / 2) return false;
        if (decoded.oneSide) {
            s.mono = &samples_.emplace_back(std::move(pcm));
            return true;
        }
        s.chunk = Mix_QuickLoad_RAW(pcm.data(), static_cast<Uint32>(pcm.size()));
        if (!s.chunk) return false;
        samples_.push_back(std::move(pcm));  // the chunk's samples, kept as long as the device
        return true;
    }

    // A mono sound made whole for this channel, until it ends or the channel
    // plays something else.
    Mix_Chunk* Expand(int channel, Channel& c, const std::vector<uint8_t>& side) {
        c.expanded.resize(side.size() * 2);
        for (size_t i = 0, o = 0; i < side.size(); i += 2, o += 4) {
            c.expanded[o] = c.expanded[o + 2] = side[i];
            c.expanded[o + 1] = c.expanded[o + 3] = side[i + 1];
        }
        c.chunk = Mix_QuickLoad_RAW(c.expanded.data(), static_cast<Uint32>(c.expanded.size()));
        auto& list = expandedChannels_;
        if (c.chunk && std::find(list.begin(), list.end(), channel) == list.end()) list.push_back(channel);
        return c.chunk;
    }

    void ReleaseExpanded(Channel& c) {
        if (c.chunk) Mix_FreeChunk(c.chunk);  // halts it where it still plays
        c.chunk = nullptr;
        std::vector<uint8_t>().swap(c.expanded);
    }

    // Frees what finished sounds were made whole for (a paused one still
    // plays), and now and then the pages of the music read so far.
    void ReleaseUnused() {
        auto done = [this](int channel) {
            if (Mix_Playing(channel)) return false;
            ReleaseExpanded(channels_[static_cast<size_t>(channel)]);
            return true;
        };
        expandedChannels_.erase(std::remove_if(expandedChannels_.begin(), expandedChannels_.end(), done),
                                expandedChannels_.end());
        // The music is read from memory as it plays: what it has read is let
        // go every few seconds (read again on its next loop).
        const Uint32 now = SDL_GetTicks();
        if (musicChannel_ < 0 || now - lastMusicRelease_ < 5000) return;
        lastMusicRelease_ = now;
        for (const SoundData& s : sounds_)
            if (s.music && s.music == channels_[static_cast<size_t>(musicChannel_)].music)
                ReleaseFilePages(s.source.data, s.source.size);
    }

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
            ReleaseExpanded(c);
        }
    }

    bool open_ = false;
    PreparedWork<SoundKey, DecodedSound> prepared_;  // sounds being decoded ahead
    std::list<std::vector<uint8_t>> samples_;
    std::vector<Channel> channels_;
    std::vector<int> expandedChannels_;  // channels with a sound made whole
    Uint32 lastMusicRelease_ = 0;
    std::vector<SoundData> sounds_;
    int musicChannel_ = -1;
};
}  // namespace

AudioDevice* CreateMixerAudio() { return new MixerAudio(); }
