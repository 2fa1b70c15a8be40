/*
 * Creates the scene table on first use, so static registrations can fill it.
 */
#include "platform/headless/scenes/scenes.h"

std::map<std::string, SceneFunction>& Scenes() {
    static std::map<std::string, SceneFunction> scenes;
    return scenes;
}
