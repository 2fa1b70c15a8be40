// Sound: the only way the game makes sound. Each sound is loaded once from a
// built-in file and addressed afterwards by its key, the lower-case file name
// without folder and extension; it always plays on its own channel, its load
// number.
#pragma once
#include <string>
#include <vector>

int InitSoundModule();

struct Sound {
    static int AppExit();
    static int ChannelVolume(const std::string& name, float volume);
    static int GlobalVolume(float percent);
    static int IsPlaying(const std::string& name);
    static int Load(const std::string& name, int stream, int loop);
    // Lets the device start decoding these built-in, not streamed sounds
    // ahead of their Load (a start-up speed-up; loading is unchanged).
    static void Prepare(const std::vector<std::string>& names);
    static int Play(const std::string& name);
    static int Pause(const std::string& name, int resume);
    static int Stop(const std::string& name);
};

// Every loaded sound that has a channel (played and not stopped since), in
// load order: its name as loaded ("ThrustSnd", "musicgame") and channel
// index. For the headless trace.
struct SoundChannel {
    std::string key;
    int channel;
};
std::vector<SoundChannel> SoundChannels();

// Tests only: forgets every loaded sound and the load count, so that the next
// InitSoundModule starts over.
void ResetSoundModuleForTests();
