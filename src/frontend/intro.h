// The two screens of start-up before the main menu: the notice that a first
// run gets about the online scores, and the intro with the maker's emblem.
#pragma once

extern int IntroSkip;  // 1 once Escape was pressed during the intro

// While FirstRun is 1: the notice until a listed key is hit; FirstRun then 0.
void ShowFirstRunNotice();
// The emblem zooms in turning among spiralling stars, turns on with the two
// text lines, then holds; Escape cuts it short. Leaves 20 falling stars.
void RunIntro();
// One frame of the intro stars: move, turn, draw, restart those off screen.
void UpdateIntroStars();

// The two text lines of the intro, kept here for the tests.
extern const char* const kIntroPresenterLine;
extern const char* const kIntroByLine;
