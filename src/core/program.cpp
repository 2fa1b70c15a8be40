/*
 * Brings the whole game up in a fixed order, runs the front end and shuts down. RunProgram stores
 * the arguments and enters RunMainFile, which calls StartUp, the intro and the menu, then saves
 * the settings and ends the program. StartUp's steps depend on each other: files are registered
 * before they are loaded, settings are read before the screen mode is chosen, and images are
 * loaded before they are centred.
 */
#include "core/program.h"

#include "audio/sound.h"
#include "core/assets.h"
#include "core/entities.h"
#include "core/globals.h"
#include "frontend/demo.h"
#include "frontend/intro.h"
#include "frontend/mainmenu.h"
#include "online/online.h"
#include "platform/mathutil.h"
#include "platform/process.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/timing.h"
#include "render/linetables.h"
#include "render/starfield.h"
#include "render/tpoly.h"
#include "settings/settings.h"

namespace {
bool gStarted = false;

void SetShipConstants() {
    PlayerSpeedX = 0;
    PlayerSpeedY = 0;
    ThrustTableAngle = 270;  // as a reset leaves it: facing 0 thrusts up
    PlayerGravity = 0;
    PlayerMaxSpeed = 12;
    PlayerFriction = 0.08f;
    ThrustX = 0.4f;
    ThrustUp = 0.4f;
    ThrustDown = 0.2f;
    TurnDamping = 0.5f;
    TurnSpeed = 0;
    PlayerFacing = 0;
    TurnMax = 5;
    TurnAccel = 1.5f;
}
}  // namespace

// The argument wins over a fullscreen setting: 1 with -w gives a window, 1 with -W does not.
bool OpensInWindow(int fullscreen, const std::string& commandArg) {
    return fullscreen == 0 || commandArg == "-w";
}

void CreateSinTables() {
    // 361 entries, so that an angle of exactly 360 can be looked up without wrapping it to 0.
    SinTable.assign(361, 0);
    CosTable.assign(361, 0);
    for (int i = 0; i <= 360; ++i) {
        SinTable[static_cast<size_t>(i)] = static_cast<float>(SinDeg(i));
        CosTable[static_cast<size_t>(i)] = static_cast<float>(CosDeg(i));
    }
}

void StartUp() {
    RegisterBuiltInFiles();                 // 1
    InitSoundModule();                      // 2
    SelectGraphicsDriver("DirectX7", 2);    // 3
    WindowCaption = "Varnol v" + VersionString;  // 4
    BindOnlineLibrary();                    // 5: without it the game stays offline
    OnlineSetServer(OnlineServerAddress());
    OnlineSetKey(OnlineKey());
    SeedRandom(MillisecondClock());         // 6
    OnlineNames.assign(100, "");            // 7
    OnlineLevels.assign(100, "");
    OnlineScores.assign(100, "");
    LoadSettings();                         // 8
    // With no arguments given, the last element is the program's path, and CommandArg holds that.
    // The empty check covers StartUp being called without RunProgram.
    CommandArg = CommandLine.empty() ? "" : CommandLine.back();  // 9
    PrepareImages();  // decoded in the background while the screen opens, for steps 12 and 13
    PrepareSounds();
    if (OpensInWindow(Fullscreen, CommandArg)) {                 // 10
        OpenGraphics(1024, 768, 0, 60, 0);
    } else {
        OpenGraphics(1024, 768, 60, 60, 0);
    }
    HideMousePointer();   // 11
    LoadImages();         // 12
    LoadSounds();         // 13
    TPoly::Initialise();  // 14
    CenterImageHandles(); // 15
    SetShipConstants();   // 16
    // 17: the object lists exist, empty, from the start of the process.
    CreateSinTables();               // 18
    CreateLineTables();              // 19
    GhostMovement.assign(10000, 0);  // 20
    SetBlend(kBlendAdditive);        // 21
}

void RunMainFile() {
    StartUp();
    // 22: the front end. The intro leaves 20 falling stars; 20 more join them.
    LoadGhostMovement();
    ShowFirstRunNotice();
    RunIntro();
    CreateStars();
    CreateRotatingStars();
    RunMainMenu();
    // Has to come before EndProgram, which leaves by throwing ProgramEnd.
    SaveSettings();
    EndProgram();
}

int RunProgram(const std::vector<std::string>& args) {
    if (gStarted) return 0;
    // Set before the run, because the run leaves by an exception and a line after it would not be
    // reached.
    gStarted = true;
    CommandLine = args;
    RunMainFile();
    return 0;
}
