#include "core/assets.h"

#include <string>
#include <vector>

#include "audio/sound.h"
#include "platform/embedded.h"
#include "platform/screen.h"

ImageHandle ImgFont, ImgFontGreen, ImgFontCyan, ImgFontBlue, ImgPlayerFrags, ImgParticle, ImgGlowingDot, ImgShip,
    ImgShot1, ImgShot2, ImgEnemyBlue, ImgAll, ImgBonus;

// A new image needs an entry here as well as a line in LoadImages: this list decides what is
// registered and prepared, LoadImages which handle it fills.
const char* const kImageFiles[13] = {
    "g_glowing_dot.png", "g_shipgfx3.png", "g_shotgfx1.png",   "g_shotgfx2.png",    "g_EnemyBlue.png",
    "g_partikel.png",    "g_bonusimages.png", "g_alle.png",    "g_font2.png",       "g_font2green.png",
    "g_font2cyan.png",   "g_font2blue.png", "g_playerfrags.png",
};

// Order matters: LoadSounds goes from top to bottom and each load takes the next channel, so from
// a fresh count Klaxxon gets 1, ThrustSnd 8 and musicmenu 33. An entry put in the middle shifts
// the channels of those after it.
const SoundEntry kSoundTable[33] = {
    {"Klaxxon", 0, 0},        {"SirenSnd", 0, 1},        {"AddScoreSnd", 0, 0},     {"PlayerShootSnd", 0, 0},
    {"EnemyShootSnd", 0, 0},  {"EnemyBounceSnd", 0, 0},  {"TwirlySnd", 0, 1},       {"ThrustSnd", 0, 1},
    {"DingSnd", 0, 0},        {"BlipSnd", 0, 0},         {"EnemyDie", 0, 0},        {"PauseSnd", 0, 0},
    {"PbounceSnd", 0, 0},     {"PlayerDieSnd", 0, 0},    {"WoorpWoorp", 0, 0},      {"AttractSpeak", 0, 0},
    {"Guardian1Speak", 0, 0}, {"Guardian2Speak", 0, 0},  {"Guardian3Speak", 0, 0},  {"Guardian4Speak", 0, 0},
    {"Guardian5Speak", 0, 0}, {"Guardian6Speak", 0, 0},  {"Guardian7Speak", 0, 0},  {"Guardian8Speak", 0, 0},
    {"Guardian9Speak", 0, 0}, {"AproachingWave1", 0, 0}, {"AproachingWave2", 0, 0}, {"AproachingWave3", 0, 0},
    {"AproachTheCity", 0, 0}, {"EnemyDieSND1", 0, 0},    {"EnemyDieSND2", 0, 0},    {"musicgame", 1, 1},
    {"musicmenu", 1, 1},
};

namespace {
// Registration order of the sounds (it has no effect: files are found by name).
const char* const kSoundRegistration[33] = {
    "AproachingWave1", "AproachingWave2", "AproachingWave3", "AproachTheCity", "PlayerShootSnd", "EnemyShootSnd",
    "EnemyBounceSnd",  "ThrustSnd",       "PauseSnd",        "PbounceSnd",     "DingSnd",        "BlipSnd",
    "EnemyDie",        "TwirlySnd",       "PlayerDieSnd",    "WoorpWoorp",     "SirenSnd",       "AttractSpeak",
    "Guardian1Speak",  "Guardian2Speak",  "Guardian3Speak",  "Guardian4Speak", "Guardian5Speak", "Guardian6Speak",
    "Guardian7Speak",  "Guardian8Speak",  "Guardian9Speak",  "Klaxxon",        "AddScoreSnd",    "EnemyDieSND1",
    "EnemyDieSND2",    "musicgame",       "musicmenu",
};

// Compares the exact name, case included, and takes the first match; a name with no blob is passed
// over silently.
void RegisterBlob(const std::string& fileName) {
    for (const BuiltInBlob& blob : BuiltInBlobs()) {
        if (fileName == blob.fileName) {
            RegisterEmbeddedFile("res\\" + fileName, blob.data, blob.size);
            return;
        }
    }
}

// Passes an empty handle through untouched, so a load that yields nothing can go through it.
ImageHandle Named(ImageHandle image, const char* name) {
    if (image) image->name = name;
    return image;
}

// g_font2.png becomes IncBin::res\g_font2.png; sounds are addressed without the IncBin:: part.
std::string Res(const char* file) { return std::string("IncBin::res\\") + file; }
}  // namespace

void RegisterBuiltInFiles() {
    for (const char* file : kImageFiles) RegisterBlob(file);
    for (const char* name : kSoundRegistration) RegisterBlob(std::string(name) + ".ogg");
}

void LoadImages() {
    ImgFont = Named(LoadImageStrip(Res("g_font2.png"), 75, 75, 0, 50, -1), "ImgFont");
    ImgFontGreen = Named(LoadImageStrip(Res("g_font2green.png"), 75, 75, 0, 50, -1), "ImgFontGreen");
    ImgFontCyan = Named(LoadImageStrip(Res("g_font2cyan.png"), 75, 75, 0, 50, -1), "ImgFontCyan");
    ImgFontBlue = Named(LoadImageStrip(Res("g_font2blue.png"), 75, 75, 0, 50, -1), "ImgFontBlue");
    ImgPlayerFrags = Named(LoadImageStrip(Res("g_playerfrags.png"), 80, 80, 0, 5, -1), "ImgPlayerFrags");
    ImgParticle = Named(LoadImageFile(Res("g_partikel.png"), -1), "ImgParticle");
    ImgGlowingDot = Named(LoadImageFile(Res("g_glowing_dot.png"), -1), "ImgGlowingDot");
    ImgShip = Named(LoadImageStrip(Res("g_shipgfx3.png"), 101, 101, 0, 2, -1), "ImgShip");
    ImgShot1 = Named(LoadImageFile(Res("g_shotgfx1.png"), -1), "ImgShot1");
    ImgShot2 = Named(LoadImageFile(Res("g_shotgfx2.png"), -1), "ImgShot2");
    ImgEnemyBlue = Named(LoadImageStrip(Res("g_EnemyBlue.png"), 145, 145, 0, 3, -1), "ImgEnemyBlue");
    ImgAll = Named(LoadImageStrip(Res("g_alle.png"), 145, 145, 0, 54, -1), "ImgAll");
    ImgBonus = Named(LoadImageStrip(Res("g_bonusimages.png"), 339, 339, 0, 3, -1), "ImgBonus");
}

// Results are not checked: a sound that fails still uses up its number, so the ones after it keep
// their channels.
void LoadSounds() {
    for (const SoundEntry& s : kSoundTable) Sound::Load(std::string("res\\") + s.name + ".ogg", s.stream, s.loop);
}

void PrepareImages() {
    std::vector<std::string> addresses;
    for (const char* file : kImageFiles) addresses.push_back(Res(file));
    PrepareImageFiles(addresses);
}

// Streamed entries are left out, which drops the two music tracks and leaves 31 names.
void PrepareSounds() {
    std::vector<std::string> names;
    for (const SoundEntry& s : kSoundTable)
        if (s.stream == 0) names.push_back(std::string("res\\") + s.name + ".ogg");
    Sound::Prepare(names);
}

// The list copies the handles, so before LoadImages it would hold empty ones. The fonts,
// ImgParticle and ImgGlowingDot are not in it and stay as loaded.
void CenterImageHandles() {
    for (ImageHandle image : {ImgShip, ImgShot1, ImgShot2, ImgEnemyBlue, ImgAll, ImgBonus, ImgPlayerFrags})
        CenterImageHandle(image);
}
