// Settings.dat in the program's folder: the screen mode, the five control
// keys, the joypad settings, the first-run flag, the player's name and
// personal best, and the first five rows of the online top table. Read once at
// start-up, written once at the shutdown; in between the values live in memory.
//
// Layout, with no header or padding: bytes FirstRun, Fullscreen; line
// PlayerName; 32-bit little-endian PersonalBest; bytes KeyLeft, KeyRight,
// KeyThrust, KeyFire, KeyPause, JoyEnabled, JoyButtonsSwapped,
// JoyThrustButton, JoyFireButton; then for rows 1 to 5 the lines
// OnlineNames[n], OnlineLevels[n], OnlineScores[n]; then an empty-looking line
// and four lines of warning that are never read. A line is one byte per
// character followed by CR LF.
#pragma once
#include <string>

#include "platform/files.h"

extern const char* const SettingsFileName;  // "Settings.dat"

// Reads the settings. Without a file every value takes its default, silently.
// A file that is there but cannot be read (no permission, not a regular file,
// a read that fails anywhere in it) gives the defaults with a warning on
// standard error, and is then never replaced. A file that ends before the
// online rows gives the defaults for what it lacks, with one warning; online
// rows it lacks are empty. A text keeps at most its first 255 characters.
// Returns 0.
int LoadSettings();
// Writes the settings, replacing the old file only once the new one is
// complete; a failure is reported on standard error and leaves the old file.
// When the load could not read the file there, it says so and writes nothing.
// Returns 0.
int SaveSettings();

// Every stored value to its default (online rows 1 to 5 included).
void SetDefaultSettings();
enum class SettingsRead {
    Whole,       // every field, or the online rows cut short (the rows it lacks are left empty)
    EndedEarly,  // the stream ended before the online rows: the fields it lacks keep their defaults
    Failed,      // a read failed (in.ReadError() says why): every value is back at its default
};
// Defaults, then the fields from the stream in order.
SettingsRead ReadSettings(TStream& in);
// The file's bytes for the current values.
std::string SettingsBytes();
