// Waves and levels: the wave table, the wave bonus and its tally, the
// wave-end transition, the next wave or level, the announcements and the
// lowering of the game music while one speaks.
#pragma once
#include <string>

extern int BonusToAdd;            // won bonus not yet in the score, 100 a frame
extern int WaveBonus;             // bonus of the ending wave, worked out during the transition
extern float WaveZoom;            // draw scale of the big enemies during the transition
extern int SpeechDucking;         // 1 while the music is lowered for an announcement
extern std::string CurrentSpeech; // key of the announcement whose end lifts the lowering
extern float MusicVolume;         // the game music's normal volume, 0.5

// BonusTimer 4100, then the enemies of the current Level and Wave.
void SpawnWave();
// Once per game frame after the bonus countdown: tally, time-out, cleared
// wave, next wave or level, announcements and the music's lowering.
void CheckWaveProgress();
// The 91-frame wave-end transition.
void RunWaveTransition();
