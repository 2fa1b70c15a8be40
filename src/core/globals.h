// Program-wide state shared by the subsystems. Floating state is single
// precision on purpose: per-frame sums are stored to 32 bits after each step.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Game state.
extern int Score, Level, Wave, Lives, GameOver, DemoMode;
extern float BonusTimer;

// The ship.
extern float PlayerX, PlayerY, PlayerSpeedX, PlayerSpeedY, PlayerFacing, TurnSpeed;
extern int Thrusting, ThrustTableAngle;
extern float PlayerMaxSpeed, PlayerFriction, ThrustX, ThrustUp, ThrustDown, TurnAccel, TurnMax, TurnDamping,
    PlayerGravity;

// Controls (Windows virtual-key codes) and the joypad.
extern int KeyLeft, KeyRight, KeyThrust, KeyFire, KeyPause;
extern int JoyEnabled, JoyButtonsSwapped, JoyThrustButton, JoyFireButton;

// The player and the settings.
extern std::string PlayerName;
extern int PersonalBest, HighScore, FirstRun, Fullscreen;
extern int ShowFps, ShowLevel;

extern const std::string VersionString;  // "1.2"
extern const std::string PlatformName;   // "windows"
extern std::string UpdateMessage, SyncStatus;
extern std::vector<std::string> OnlineNames, OnlineLevels, OnlineScores;

// Start-up values.
extern std::vector<std::string> CommandLine;  // element 0 is the program's path
extern std::string CommandArg;
extern std::vector<float> SinTable, CosTable;
extern std::vector<float> GhostMovement;
extern int DemoIndex;

// Key scans and shared scratch values.
extern int LastKey, AnyKeyHit, AttractAborted;
extern float EnemyAimAngle;

// Values that a recording run writes into its trace, by name.
struct TracedValue {
    enum Kind { Int, Float, String } kind;
    const char* name;
    const void* value;
};
const std::vector<TracedValue>& TracedValues();
struct TraceValue {
    TraceValue(const char* name, const int* v);
    TraceValue(const char* name, const float* v);
    TraceValue(const char* name, const std::string* v);
};
// Registers a program-wide value under its own name; use at namespace scope
// in a file that start-up links in.
#define VARNOL_TRACE(v) const TraceValue trace_##v(#v, &v)
