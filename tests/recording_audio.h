// An audio device for tests: passes every call to another device (usually the
// timed headless one) and keeps what was asked of it.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/audio.h"

struct RecordingAudio : AudioDevice {
    explicit RecordingAudio(AudioDevice& device) : inner(device) {}
    void Init(int channels) override { inner.Init(channels); }
    int CreateSound(const unsigned char* data, size_t size, bool stream) override {
        return inner.CreateSound(data, size, stream);
    }
    bool Play(int channel, int sound, bool loop) override {
        plays.push_back(channel);
        return inner.Play(channel, sound, loop);
    }
    void SetVolume(int channel, float volume) override {
        volumes[channel] = volume;
        if (onVolume) onVolume(channel, volume);
        inner.SetVolume(channel, volume);
    }
    bool IsPlaying(int channel) override { return inner.IsPlaying(channel); }
    void Stop(int channel) override {
        stops.push_back(channel);
        inner.Stop(channel);
    }
    void SetPaused(int channel, bool paused) override { inner.SetPaused(channel, paused); }

    // The channel's last volume, -1 when none was given.
    float Volume(int channel) const {
        const auto it = volumes.find(channel);
        return it == volumes.end() ? -1 : it->second;
    }

    AudioDevice& inner;
    std::vector<int> plays, stops;  // channels, in call order
    std::map<int, float> volumes;
    std::function<void(int channel, float volume)> onVolume;  // sees each volume before it is passed on
};
