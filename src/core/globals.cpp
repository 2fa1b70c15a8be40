/*
 * Holds the program-wide state with its values before start-up, and the registry that pairs names
 * with the addresses of traced values. The TraceValue objects add themselves to the registry while
 * globals are being constructed; TracedValues then gives a recording run the whole list.
 */
#include "core/globals.h"

#include "platform/screen.h"

int Score = 0, Level = 1, Wave = 1, Lives = 0, GameOver = 0, DemoMode = 0;
float BonusTimer = 0;

// 512 is the middle of the 1024 pixel wide screen that StartUp opens.
float PlayerX = 512, PlayerY = 640, PlayerSpeedX = 0, PlayerSpeedY = 0, PlayerFacing = 0, TurnSpeed = 0;
int Thrusting = 0, ThrustTableAngle = 0;
float PlayerMaxSpeed = 0, PlayerFriction = 0, ThrustX = 0, ThrustUp = 0, ThrustDown = 0, TurnAccel = 0, TurnMax = 0,
      TurnDamping = 0, PlayerGravity = 0;

// Left and right arrow, left Alt, left Ctrl and Pause.
int KeyLeft = 37, KeyRight = 39, KeyThrust = 164, KeyFire = 162, KeyPause = 19;
int JoyEnabled = 0, JoyButtonsSwapped = 0, JoyThrustButton = 1, JoyFireButton = 0;

std::string PlayerName = "unnamed";
int PersonalBest = 0, HighScore = 0, FirstRun = 1, Fullscreen = 0;
int ShowFps = 0, ShowLevel = 0;

const std::string VersionString = "1.2";
const std::string PlatformName = "windows";
std::string UpdateMessage = " ", SyncStatus = "not synced...";
std::vector<std::string> OnlineNames, OnlineLevels, OnlineScores;

std::vector<std::string> CommandLine;
std::string CommandArg;
// Empty until CreateSinTables fills them, so nothing may index them before that.
std::vector<float> SinTable, CosTable;
std::vector<float> GhostMovement;
int DemoIndex = 0;

int LastKey = 0, AnyKeyHit = 0, AttractAborted = 0;
float EnemyAimAngle = 0;

namespace {
// A local static is built on first use. Trace objects in other files, such as the sound module's,
// may register before the globals of this file are constructed, since the order between files is
// not fixed.
std::vector<TracedValue>& Registry() {
    static std::vector<TracedValue> values;
    return values;
}
}  // namespace

const std::vector<TracedValue>& TracedValues() { return Registry(); }
// Only the address is kept, so a reader sees the value at the time it looks, and the variable has
// to live as long as the registry is read.
TraceValue::TraceValue(const char* name, const int* v) { Registry().push_back({TracedValue::Int, name, v}); }
TraceValue::TraceValue(const char* name, const float* v) { Registry().push_back({TracedValue::Float, name, v}); }
TraceValue::TraceValue(const char* name, const std::string* v) {
    Registry().push_back({TracedValue::String, name, v});
}

namespace {
VARNOL_TRACE(Score);
VARNOL_TRACE(Lives);
VARNOL_TRACE(Level);
VARNOL_TRACE(Wave);
VARNOL_TRACE(GameOver);
VARNOL_TRACE(BonusTimer);
VARNOL_TRACE(DemoMode);
VARNOL_TRACE(PlayerX);
VARNOL_TRACE(PlayerY);
VARNOL_TRACE(PlayerSpeedX);
VARNOL_TRACE(PlayerSpeedY);
VARNOL_TRACE(PlayerFacing);
VARNOL_TRACE(TurnSpeed);
VARNOL_TRACE(Thrusting);
VARNOL_TRACE(KeyLeft);
VARNOL_TRACE(KeyRight);
VARNOL_TRACE(KeyThrust);
VARNOL_TRACE(KeyFire);
VARNOL_TRACE(KeyPause);
VARNOL_TRACE(JoyEnabled);
VARNOL_TRACE(Fullscreen);
VARNOL_TRACE(FirstRun);
VARNOL_TRACE(PlayerName);
VARNOL_TRACE(PersonalBest);
VARNOL_TRACE(HighScore);
VARNOL_TRACE(LastKey);
VARNOL_TRACE(AnyKeyHit);
VARNOL_TRACE(AttractAborted);
VARNOL_TRACE(ThrustTableAngle);
VARNOL_TRACE(ShowLevel);
VARNOL_TRACE(ShowFps);
VARNOL_TRACE(DemoIndex);
VARNOL_TRACE(EnemyAimAngle);
VARNOL_TRACE(CommandArg);
VARNOL_TRACE(VersionString);
VARNOL_TRACE(PlatformName);
VARNOL_TRACE(WindowCaption);
}  // namespace
