// The sound device: sounds created from memory, played on fixed channel
// indexes with per-channel volume.
#pragma once
#include <cstddef>
#include <vector>

// A sound's encoded data, as CreateSound takes it.
struct SoundSource {
    const unsigned char* data;
    size_t size;
};

struct AudioDevice {
    virtual ~AudioDevice() = default;
    virtual void Init(int channels) = 0;
    // A sound handle above 0, or 0 when the data could not be decoded.
    virtual int CreateSound(const unsigned char* data, size_t size, bool stream) = 0;
    // May start decoding these (not streamed) sounds in the background, so
    // that CreateSound finds them ready; what CreateSound gives stays the same.
    virtual void PrepareSounds(const std::vector<SoundSource>& sounds) { (void)sounds; }
    // Stops whatever the channel plays and starts the sound; false when refused.
    virtual bool Play(int channel, int sound, bool loop) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsPlaying(int channel) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetPaused(int channel, bool paused) = 0;
};
void SetAudioDevice(AudioDevice* device);
AudioDevice* CurrentAudioDevice();
