// Silent audio for the headless runner. Each sound knows only its length,
// read from the Ogg Vorbis headers; a channel plays for that long on the
// virtual clock, or until stopped when it loops.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/headless/headless.h"

namespace {
// Reads an Ogg file straight from memory.
struct MemoryFile {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

// Works in whole items, as fread does: the count returned is of items, and a trailing part of an
// item stays unread. With 10 bytes left, size 4 and count 5, n is min(5, 2) = 2 and pos moves on
// by 8.
size_t MemRead(void* out, size_t size, size_t count, void* source) {
    auto* f = static_cast<MemoryFile*>(source);
    if (size == 0) return 0;
    const size_t left = f->size - f->pos;
    const size_t n = std::min(count, left / size);
    std::memcpy(out, f->data + f->pos, n * size);
    f->pos += n * size;
    return n;
}

int MemSeek(void* source, ogg_int64_t offset, int whence) {
    auto* f = static_cast<MemoryFile*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(f->pos);
    else if (whence == SEEK_END) base = static_cast<ogg_int64_t>(f->size);
    else if (whence != SEEK_SET) return -1;
    const ogg_int64_t to = base + offset;
    // The end itself is a legal position, where the next read gives 0 items. Keeping pos within
    // size matters because MemRead subtracts the two as unsigned numbers.
    if (to < 0 || to > static_cast<ogg_int64_t>(f->size)) return -1;
    f->pos = static_cast<size_t>(to);
    return 0;
}

long MemTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->pos); }

// The length in milliseconds, or a negative value when the data is not Ogg Vorbis.
double OggLengthMs(const unsigned char* data, size_t size) {
    if (!data || size == 0) return -1;
    MemoryFile file{data, size, 0};
    // The null close callback leaves the source alone when ov_clear runs: the MemoryFile lives on
    // this stack and its bytes belong to the caller.
    const ov_callbacks callbacks{MemRead, MemSeek, nullptr, MemTell};
    OggVorbis_File vf;
    if (ov_open_callbacks(&file, &vf, nullptr, 0, callbacks) != 0) return -1;
    // Link -1 asks for the time of the whole file, chained streams included; an error comes back
    // negative and is passed on as -1.
    const double seconds = ov_time_total(&vf, -1);
    ov_clear(&vf);
    return seconds >= 0 ? seconds * 1000.0 : -1;
}

class HeadlessAudio : public AudioDevice {
public:
    explicit HeadlessAudio(TimeSource& clock) : clock_(clock) {}

    void Init(int channels) override {
        if (channels > 0) channels_.assign(static_cast<size_t>(channels), Channel{});
    }

    int CreateSound(const unsigned char* data, size_t size, bool) override {
        const double length = OggLengthMs(data, size);
        if (length < 0) return 0;
        // An id is the index in lengths_ plus 1, which leaves 0 free to mean failure here and an
        // idle channel in Channel. Entries are never removed, so an id stays valid.
        lengths_.push_back(length);
        return static_cast<int>(lengths_.size());
    }

    bool Play(int channel, int sound, bool loop) override {
        Channel* c = At(channel);
        if (!c || sound < 1 || sound > static_cast<int>(lengths_.size())) return false;
        const float volume = c->volume;  // a channel keeps its volume
        *c = Channel{};
        c->sound = sound;
        c->loop = loop;
        c->start = clock_.Now();
        c->volume = volume;
        return true;
    }

    void SetVolume(int channel, float volume) override {
        if (Channel* c = At(channel)) c->volume = volume;
    }

    bool IsPlaying(int channel) override {
        Channel* c = At(channel);
        if (!c || !c->sound) return false;
        if (c->loop) return true;
        // A paused sound is judged at the moment it was paused, so it counts as playing however
        // far the clock moves on.
        const int now = c->paused ? c->pausedAt : clock_.Now();
        return ClockDiff(now, c->start) < lengths_[static_cast<size_t>(c->sound - 1)];
    }

    void Stop(int channel) override {
        // Clearing the id is enough to make the channel idle; its volume stays for the next Play,
        // which resets the rest.
        if (Channel* c = At(channel)) c->sound = 0;
    }

    float Volume(int channel) {
        const Channel* c = At(channel);
        return c ? c->volume : 0.0f;
    }

    void SetPaused(int channel, bool paused) override {
        Channel* c = At(channel);
        // A repeated pause must not move pausedAt, and a repeated resume must not shift start
        // again.
        if (!c || !c->sound || c->paused == paused) return;
        const int now = clock_.Now();
        if (paused) {
            c->pausedAt = now;
        } else {
            // Started at 1000, paused at 1200 and resumed at 5000, a sound gets the start 4800, so
            // 200 ms of it have been played.
            c->start = ClockAdd(c->start, ClockDiff(now, c->pausedAt));  // the position stood still while paused
        }
        c->paused = paused;
    }

private:
    struct Channel {
        int sound = 0;  // 0: idle
        bool loop = false;
        bool paused = false;
        int start = 0;
        int pausedAt = 0;
        float volume = 1.0f;
    };

    Channel* At(int channel) {
        if (channel < 0 || channel >= static_cast<int>(channels_.size())) return nullptr;
        return &channels_[static_cast<size_t>(channel)];
    }

    // Held by reference, so the clock must outlive the device.
    TimeSource& clock_;
    std::vector<Channel> channels_;
    std::vector<double> lengths_;
};
}  // namespace

AudioDevice* CreateHeadlessAudio(TimeSource& clock) { return new HeadlessAudio(clock); }

float HeadlessChannelVolume(int channel) {
    auto* audio = dynamic_cast<HeadlessAudio*>(CurrentAudioDevice());
    return audio ? audio->Volume(channel) : 0.0f;
}
