// The built-in images and sounds.
#pragma once
#include "platform/screen.h"

extern ImageHandle ImgFont, ImgFontGreen, ImgFontCyan, ImgFontBlue, ImgPlayerFrags, ImgParticle, ImgGlowingDot,
    ImgShip, ImgShot1, ImgShot2, ImgEnemyBlue, ImgAll, ImgBonus;

// Registers the 13 images, then the 33 sounds, under "res\" and the file name.
void RegisterBuiltInFiles();
void LoadImages();
void LoadSounds();
// Start decoding the images, and the short sounds (the sound device may
// ignore that), in the background; LoadImages and LoadSounds then find them
// ready. A start-up speed-up: what they load is the same.
void PrepareImages();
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
