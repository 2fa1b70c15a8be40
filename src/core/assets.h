// The built-in images and sounds.
#pragma once
#include "platform/screen.h"

extern ImageHandle ImgFont, ImgFontGreen, ImgFontCyan, ImgFontBlue, ImgPlayerFrags, ImgParticle, ImgGlowingDot,
    ImgShip, ImgShot1, ImgShot2, ImgEnemyBlue, ImgAll, ImgBonus;

// Registers the 13 images, then the 33 sounds, under "res\" and the file name.
void RegisterBuiltInFiles();
void LoadImages();
void LoadSounds();
// Starts decoding the short sounds in the background (the sound device may
// ignore it); LoadSounds then finds them ready.
void PrepareSounds();
void CenterImageHandles();

// The sounds in load order (the channel index is the position, from 1).
struct SoundEntry {
    const char* name;
    int stream;
    int loop;
};
extern const SoundEntry kSoundTable[33];
extern const char* const kImageFiles[13];
