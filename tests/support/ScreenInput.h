// SPDX-License-Identifier: MIT
#pragma once
// What a test does to a running screen and reads back from it, the same for every fixture:
// taps on the drawable, the problems the log caught, the sounds the headless device played.
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
class LogCapture;
}  // namespace engine

namespace testing_support {

// A press and release at a drawable pixel, one frame each.
void Click(engine::Engine& engine, engine::Vec2 pixel);
// The centre of a UI object on the screen, in drawable pixels.
engine::Vec2 ScreenCentre(const engine::GameObject& uiObject);
// Lines logged at warning level or above, one a line (empty when clean).
std::string Problems(const engine::LogCapture& log);
// The plays of a clip the headless audio device recorded, in order.
std::vector<engine::PlayRecord> Plays(engine::Engine& engine, const std::string& clip);

}  // namespace testing_support
