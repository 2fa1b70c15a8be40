// One game from its set-up to its end: the frame loop, the HUD above the play
// field, the frame counter and the exit prompt that Escape opens.
#pragma once
#include <string>

// Frame counter: start of the current half-second window (clock value), game
// frames counted in it, and the frames per second that the HUD shows. The
// window start is a whole clock value: the clock counts from the system's
// start and wraps, which a float would not follow to the millisecond.
extern int FpsTime;
extern float FpsFrames;
extern int Fps;

// Counts one game frame; every half second of the clock closes a window
// and sets Fps.
void CountGameFrame();

// One game frame's moves, hits and drawing, up to the HUD; the game loop then
// counts the frame, presents it and checks the wave.
void StepGameFrame();

// Plays one game; returns 0 when GameOver is 1 at the end of a frame.
int RunGame();

// A number in n digits: its decimal text right-aligned in n characters (the
// last n kept when longer), every blank then made "0".
std::string DigitsField(int value, int n);

// The HUD fields, red font, at their fixed places.
void DrawScoreField();                  // "score:" and Score in 8 digits, column 0, row 0.5
void DrawLivesField();                  // "lives:" and Lives in 2 digits, column 0, row 1.5
void DrawBonusField(int bonus);         // "bonus:" and the value, column 24, row 1.5
int BonusShown();                       // the bonus as the HUD shows it: whole hundreds of BonusTimer
void DrawLevelField();                  // "Level: L.W", column 24, row 0.5, when ShowLevel is 1
void DrawHud();                         // the full game-frame HUD, tally overlay and fps field included

// The ship at its place and facing, idle or thrusting.
void DrawShip();

// The prompt shared with the main menu's quit prompt: the four texts below
// the title, and one frame's reading of the keys: 0 no choice, 1 confirm
// (Y, else the turn-right key), 2 cancel (N, else turn-left, else Escape),
// a cancel in the same frame winning.
void DrawPromptTexts();
int ReadPromptChoice();

// The in-game exit prompt: one frame per pass until a choice; a confirm sets
// GameOver to 1, a cancel resumes the game where it stopped.
void RunExitPrompt();
