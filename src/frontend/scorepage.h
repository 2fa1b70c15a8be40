// The score page: the last score, the high score, the personal best and the
// first five rows of the online table. Opened from the main menu it also
// offers the name editor (Tab) and the online sync (the fire key); opened by
// the attract sequence it ends by itself after 240 frames.
#pragma once
#include <string>

#include "platform/data.h"

// 1 while the attract sequence runs; the score page reads it.
extern int InAttract;

// Raises HighScore and PersonalBest from Score, then runs until Escape is
// held (or, inside the attract sequence, until 240 frames have passed).
void ShowHighScorePage();

// Edits PlayerName: up to 10 digits, capitals and blanks; an empty name
// becomes "noname".
void EditPlayerName();

// Draws the sync notice and presents it once; the online requests that
// follow block without drawing.
void ShowSyncNotice();

// The notice's lines as string items, ended by the item "#".
extern const DataItem SyncNoticeData[];

// A number as eight characters: right-aligned, blanks made zeros, only the
// last eight digits of a longer one.
std::string EightDigits(const std::string& number);
