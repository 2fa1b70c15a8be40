#include "platform/audio.h"

namespace {
// Without a device every sound fails to load, which the game tolerates.
struct NoAudio : AudioDevice {
    void Init(int) override {}
    int CreateSound(const unsigned char*, size_t, bool) override { return 0; }
    bool Play(int, int, bool) override { return false; }
    void SetVolume(int, float) override {}
    bool IsPlaying(int) override { return false; }
    void Stop(int) override {}
    void SetPaused(int, bool) override {}
};
NoAudio gNoAudio;
AudioDevice* gAudio = &gNoAudio;
}  // namespace

void SetAudioDevice(AudioDevice* device) { gAudio = device ? device : &gNoAudio; }
AudioDevice* CurrentAudioDevice() { return gAudio; }
