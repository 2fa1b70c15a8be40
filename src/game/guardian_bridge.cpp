// Temporary: weak stand-ins for the game-flow pieces this branch uses until
// they are merged in. Removed on the next merge of the gameplay.
#include <string>

#include "game/gameloop.h"
#include "game/lifelost.h"
#include "game/waves.h"
#include "render/gridtext.h"

__attribute__((weak)) std::string CurrentSpeech;
__attribute__((weak)) float MusicVolume = 0.5f;
__attribute__((weak)) float FragAlpha = 0;
__attribute__((weak)) void DrawScoreField() {}
__attribute__((weak)) void DrawLivesField() {}
__attribute__((weak)) void StartShipExplosion() { FragAlpha = 1; }
__attribute__((weak)) void DrawShipExplosion() { FragAlpha -= 0.008f; }
__attribute__((weak)) void DrawLifeLostTexts(float, float) {}
