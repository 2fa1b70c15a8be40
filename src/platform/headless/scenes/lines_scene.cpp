// "lines": every line table drawn by its own drawer, one picture per frame,
// at the scale, width and place its screen uses.
#include <functional>
#include <vector>

#include "line_tables.h"
#include "platform/headless/scenes/scenes.h"
#include "platform/screen.h"
#include "render/drawers.h"
#include "render/linetables.h"

namespace {
// Loads the table into the shared ShapeLines and sets the shape globals before calling draw, since
// the picture before may have left other values there.
void Face(const DataItem* table, float width, const std::function<void()>& draw) {
    LoadLineTable(table, ShapeLines, ShapeLineCount);
    ShapeScale = 1;
    ShapeAngle = 0;
    ShapeLineWidth = width;
    CityScale = 0;  // table colours: the flicker lines show pale grey-blue
    draw();
}

// Sets the city globals in full, so a city picture does not depend on the Face calls that left
// CityScale at 0.
void City(const DataItem* table) {
    LoadLineTable(table, CityLines, CityLineCount);
    CityScale = 1;
    CityRot = 0;
    CityWidth = 16;
    DrawCity();
}

void ScreenTitle(const DataItem* table) {
    LoadLineTable(table, TitleShapeLines, TitleShapeLineCount);
    DrawScreenTitle();
}

void Run() {
    const DataItem* const faces[] = {GuardianFace1Data, GuardianFace2Data, GuardianFace3Data,
                                     GuardianFace4Data, GuardianFace5Data, GuardianFace6Data,
                                     GuardianFace7Data, GuardianFace8Data, GuardianFace9Data};
    const DataItem* const cities[] = {City1Data, City2Data, City3Data, City4Data, City5Data,
                                      City6Data, City7Data, City8Data, City9Data};
    // The pictures are stored as calls and run later, so their order here is the order of the
    // frames.
    std::vector<std::function<void()>> pictures;
    // Faces: the maker's emblem, the narrator, the nine guardians.
    pictures.push_back([] { Face(IntroLogoData, 16, DrawIntroLogo); });
    pictures.push_back([] { Face(NarratorFaceData, 20, DrawCurrentShape); });
    // The pointer is captured by value because the lambda runs after this loop has ended, when the
    // loop variable no longer exists.
    for (const DataItem* face : faces) pictures.push_back([face] { Face(face, 16, DrawCurrentShape); });
    // Cities.
    for (const DataItem* city : cities) pictures.push_back([city] { City(city); });
    // Titles and lettering.
    pictures.push_back([] {
        DrawTitleLogo(0);
        // Set before the logo is drawn, so the picture does not depend on an angle left over from
        // elsewhere.
        LogoAngle = 0;
        DrawSpinningLogo();
    });
    pictures.push_back([] {
        LoadLineTable(RevealTitleData, RevealLines, VisibleLines);
        DrawTitleReveal();
    });
    pictures.push_back([] { Face(ScoringTitleData, 20, DrawCurrentShape); });
    // DrawCurrentShapeOffset takes an argument, so a small lambda fits it to the plain call that
    // Face expects.
    pictures.push_back([] { Face(BigEnemyDemoTitleData, 20, [] { DrawCurrentShapeOffset(0); }); });
    pictures.push_back([] {
        // This lettering goes through the city's line list and drawer; the title rings and core
        // are then drawn over it.
        LoadLineTable(ExtraShipTextData, CityLines, CityLineCount);
        CityScale = 1;
        CityRot = 0;
        CityWidth = 20;
        DrawCity();
        DrawTitleRingA(0);
        DrawTitleRingB(0);
        DrawTitleCore();
    });
    pictures.push_back([] { ScreenTitle(InstructionsTitleData); });
    pictures.push_back([] { ScreenTitle(OptionsTitleData); });
    pictures.push_back([] { ScreenTitle(RedefineKeysTitleData); });
    pictures.push_back([] { ScreenTitle(ScoresTitleData); });
    pictures.push_back([] { ScreenTitle(NameEntryTitleData); });
    // The city battle's arena: rings, core, the guardian at 0.45, and the blast.
    pictures.push_back([] {
        // Sets the shape state directly instead of through Face, which would also force CityScale
        // to 0.
        LoadLineTable(GuardianFace1Data, ShapeLines, ShapeLineCount);
        ShapeScale = 0.45f;
        ShapeAngle = 0;
        ShapeLineWidth = 14;
        DrawCityRingA(0);
        DrawCityRingB(0);
        DrawCityCore();
        DrawGuardian();
    });
    pictures.push_back([] {
        DrawCityRingA(30);
        DrawCityRingB(-20);
        DrawCityCore();
        BlastScale = 1;
        DrawCityBlast();
    });

    // Each picture gets a cleared screen and one frame of its own: two faces, nine guardians, nine
    // cities and twelve more make 32 frames, so city 5 is the 16th. Run then simply returns and
    // does not end the program itself.
    for (const auto& picture : pictures) {
        Cls();
        picture();
        PresentFrame(-1);
    }
}

RegisterScene reg("lines", Run);
}  // namespace
