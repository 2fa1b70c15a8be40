/*
 * Loads sounds from built-in data or a file path, keeps one record for each, and starts, stops,
 * pauses and scales them by key. InitSoundModule has to run first, as it creates the shared list
 * and sets up the device; without the list Load records nothing and the other calls find nothing.
 * Load gives each record a fixed channel number, Play hands that number to the device, and the
 * record's channel field then stays set until Stop or a refused Play clears it. The device gets
 * the master volume times the sound's own.
 */
#include "audio/sound.h"

#include <list>
#include <memory>
#include <vector>

#include "core/entities.h"
#include "core/globals.h"
#include "platform/audio.h"
#include "platform/embedded.h"
#include "platform/files.h"
#include "platform/text.h"
#include "platform/trace.h"

namespace {
// One loaded sound.
struct SoundRecord {
    int soundFX = 0;       // device sound handle
    int channel = 0;       // channel index of the last play, 0 for none
    int Loop = 0;
    std::string FX;        // the key
    std::string Name;      // the file name as loaded, for the trace
    int ChannelNr = 0;     // fixed channel index: the load number
    // 1 from a successful Play or a resume until Stop or Pause; a one-shot that runs out by itself
    // leaves it at 1.
    int isplay = 0;
    int count = 0;
    float cvolume = 1.0f;
};

TList<SoundRecord>* SoundList = nullptr;
float MasterVolume = 1.0f;
int SoundCount = 0;
VARNOL_TRACE(MasterVolume);
VARNOL_TRACE(SoundCount);

AudioDevice& AudioSystem() { return *CurrentAudioDevice(); }

// Gives the earliest loaded record when a key was loaded twice, so Play and IsPlaying act on one
// record while Stop and ChannelVolume reach every match.
std::shared_ptr<SoundRecord> FirstWithKey(const std::string& key) {
    std::shared_ptr<SoundRecord> found;
    if (!SoundList) return found;
    for (auto walk = SoundList->ObjectEnumerator(); walk.HasNext();) {
        auto s = walk.NextObject();
        if (s && s->FX == key && s->soundFX) return s;
    }
    return found;
}

// A name that is not built in is read as a file path. The bytes are kept for
// the rest of the process, as the built-in files are: a streamed sound reads
// them while it plays.
const std::vector<unsigned char>* ReadSoundFile(const std::string& path) {
    auto in = OpenFileRead(path);
    if (!in) return nullptr;
    std::vector<unsigned char> bytes;
    while (!in->Eof()) bytes.push_back(static_cast<unsigned char>(in->ReadByte()));
    if (bytes.empty()) return nullptr;
    // A std::list does not move its elements when it grows, so pointers returned for earlier files
    // stay valid.
    static auto* kept = new std::list<std::vector<unsigned char>>();
    kept->push_back(std::move(bytes));
    return &kept->back();
}

template <typename F>
void EachWithKey(const std::string& key, F&& body) {
    if (!SoundList) return;
    SoundList->ForEach([&](const std::shared_ptr<SoundRecord>& s) {
        if (s->FX == key) body(*s);
    });
}
}  // namespace

int InitSoundModule() {
    if (SoundList) return 0;
    SoundList = new TList<SoundRecord>();  // lives until the process ends
    AudioSystem().Init(100);
    return 0;
}

int Sound::Load(const std::string& name, int stream, int loop) {
    ++SoundCount;  // a failed load still uses up its number
    int handle = 0;
    // Built-in data wins; the name is tried as a path only when it has no built-in size.
    if (const size_t size = EmbeddedFileSize(name); size > 0) {
        handle = AudioSystem().CreateSound(EmbeddedFileData(name), size, stream == 1);
    } else if (const auto* file = ReadSoundFile(name)) {
        handle = AudioSystem().CreateSound(file->data(), file->size(), stream == 1);
    }
    if (!handle || !SoundList) return 0;
    auto s = std::make_shared<SoundRecord>();
    s->soundFX = handle;
    // res\ThrustSnd.ogg gives the name ThrustSnd and the key thrustsnd.
    s->Name = StripDirAndExt(name);
    s->FX = LowerCase(s->Name);
    s->Loop = loop;
    s->ChannelNr = SoundCount;
    SoundList->AddLast(s);
    return 1;
}

void Sound::Prepare(const std::vector<std::string>& names) {
    std::vector<SoundSource> sources;
    for (const std::string& name : names)
        if (const size_t size = EmbeddedFileSize(name); size > 0) sources.push_back({EmbeddedFileData(name), size});
    if (!sources.empty()) AudioSystem().PrepareSounds(sources);
}

// Returns 0 in every case, so ask IsPlaying whether the sound started. The trace is told before
// the lookup, so names that never loaded are traced too.
int Sound::Play(const std::string& name) {
    const std::string key = LowerCase(name);
    if (TraceSink* t = Tracer()) t->OnSound(key);
    auto s = FirstWithKey(key);
    if (!s) return 0;
    if (s->isplay == 1 && s->Loop == 1) return 0;  // a looping sound is started once
    if (!AudioSystem().Play(s->ChannelNr, s->soundFX, s->Loop == 1)) {
        // Refused: not started, so a looping sound may be tried again.
        s->channel = 0;
        return 0;
    }
    s->channel = s->ChannelNr;
    AudioSystem().SetVolume(s->channel, MasterVolume * s->cvolume);
    s->isplay = 1;
    return 0;
}

int Sound::Stop(const std::string& name) {
    const std::string key = LowerCase(name);
    EachWithKey(key, [](SoundRecord& s) {
        if (s.isplay == 0 && s.Loop == 1) return;
        if (!s.channel) return;
        s.count = 0;
        AudioSystem().Stop(s.channel);
        s.channel = 0;
        s.isplay = 0;
    });
    return 0;
}

int Sound::IsPlaying(const std::string& name) {
    auto s = FirstWithKey(LowerCase(name));
    // A sound that never loaded is simply not playing.
    if (!s || !s->channel) return 0;
    // The device is asked because channel stays set after a one-shot has run out.
    return AudioSystem().IsPlaying(s->channel) ? 1 : 0;
}

int Sound::ChannelVolume(const std::string& name, float volume) {
    EachWithKey(LowerCase(name), [volume](SoundRecord& s) {
        // Kept even when the sound has no channel, so the next Play uses it: master 0.5 and own
        // 0.2 send 0.1.
        s.cvolume = volume;
        if (s.channel) AudioSystem().SetVolume(s.channel, MasterVolume * volume);
    });
    return 0;
}

int Sound::Pause(const std::string& name, int resume) {
    const std::string key = LowerCase(name);
    if (!SoundList) return 0;
    SoundList->ForEach([&](const std::shared_ptr<SoundRecord>& s) {
        // The channel is kept through a pause, which is how a later resume finds the sound.
        if ((key != "all" && s->FX != key) || !s->channel) return;
        if (resume == 0) {
            AudioSystem().SetPaused(s->channel, true);
            s->isplay = 0;
        } else {
            AudioSystem().SetPaused(s->channel, false);
            s->isplay = 1;
            AudioSystem().SetVolume(s->channel, MasterVolume * s->cvolume);
        }
    });
    return 0;
}

int Sound::GlobalVolume(float percent) {
    // 50 becomes 0.5. Set before a sound is played, it still counts, since Play reads it.
    MasterVolume = percent * 0.01f;
    if (!SoundList) return 0;
    SoundList->ForEach([](const std::shared_ptr<SoundRecord>& s) {
        if (s->channel) AudioSystem().SetVolume(s->channel, MasterVolume * s->cvolume);
    });
    return 0;
}

int Sound::AppExit() { return 0; }

std::vector<SoundChannel> SoundChannels() {
    std::vector<SoundChannel> out;
    if (!SoundList) return out;
    SoundList->ForEach([&](const std::shared_ptr<SoundRecord>& s) {
        if (s->channel) out.push_back({s->Name, s->channel});
    });
    return out;
}

void ResetSoundModuleForTests() {
    delete SoundList;
    // With the pointer null, InitSoundModule passes its guard again, and with the count at 0 the
    // next sound loaded gets channel 1.
    SoundList = nullptr;
    MasterVolume = 1.0f;
    SoundCount = 0;
}
