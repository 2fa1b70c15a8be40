// Showcase scenes of varnol-headless (--scene NAME): after the start-up, a
// scene draws and presents frames of its own instead of the front end, so the
// artwork and the renderer can be looked at and measured in isolation.
#pragma once
#include <functional>
#include <map>
#include <string>

using SceneFunction = std::function<void()>;
std::map<std::string, SceneFunction>& Scenes();

struct RegisterScene {
    RegisterScene(const std::string& name, SceneFunction run) { Scenes()[name] = std::move(run); }
};
