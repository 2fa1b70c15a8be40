// The guardian introduction that opens every level.
#include "game/guardian.h"

#include <algorithm>
#include <string>

#include "audio/sound.h"
#include "game/waves.h"
#include "line_tables.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "render/drawers.h"
#include "render/linetables.h"

namespace {
// Entry 0 belongs to guardian 1. Both lookups below clamp n before subtracting 1, so 0 gives entry
// 0, 12 gives entry 8, and neither array is read out of bounds.
const DataItem* const kFaces[9] = {GuardianFace1Data, GuardianFace2Data, GuardianFace3Data,
                                   GuardianFace4Data, GuardianFace5Data, GuardianFace6Data,
                                   GuardianFace7Data, GuardianFace8Data, GuardianFace9Data};
const DataItem* const kCities[9] = {City1Data, City2Data, City3Data, City4Data, City5Data,
                                    City6Data, City7Data, City8Data, City9Data};
}  // namespace

const DataItem* GuardianFaceTable(int n) { return kFaces[std::clamp(n, 1, 9) - 1]; }
const DataItem* CityTable(int n) { return kCities[std::clamp(n, 1, 9) - 1]; }

// Runs two frame loops of its own and returns only when both are over, so the caller's frame waits
// meanwhile.
int ShowGuardianIntro(int n) {
    LoadLineTable(GuardianFaceTable(n), ShapeLines, ShapeLineCount);
    LoadLineTable(CityTable(n), CityLines, CityLineCount);
    CityScale = 1;
    CityWidth = 16;
    CityRot = 0;
    ShapeScale = 1;
    ShapeLineWidth = 16;
    ShapeAngle = 0;

    // The guardian speaks: CityScale is exactly 1, so the mouth lines flicker.
    Sound::ChannelVolume("musicgame", 0.2f);
    const std::string speech = "Guardian" + IntToString(std::clamp(n, 1, 9)) + "Speak";
    Sound::Play(speech);
    CurrentSpeech = speech;
    // The test comes last, so one frame is drawn even when the speech does not play.
    do {
        Cls();
        DrawCity();
        DrawCurrentShape();
        PresentFrame(-1);
    } while (Sound::IsPlaying(CurrentSpeech));
    Sound::ChannelVolume("musicgame", MusicVolume);

    // The city shrinks, thins and turns away behind the face: 67 frames.
    do {
        Cls();
        DrawCity();
        DrawCurrentShape();
        // 1 / 0.015 is 66.7: the scale is about 0.01 after 66 passes and below 0 after 67, with
        // CityRot then at -134.
        CityScale -= 0.015f;
        CityWidth -= 0.06f;
        CityRot -= 2;
        PresentFrame(-1);
    } while (CityScale >= 0);

    // Drops presses made during the introduction, which ReadPlayerControls could otherwise count
    // as shots or a pause.
    FlushKeyboard();
    return 0;
}
