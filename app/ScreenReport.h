// SPDX-License-Identifier: MIT
#pragma once
// The run report's keys for the menu screens. On the home screen: loadPercent (the loading
// bar, 0-100) and menuShown. On the level map: starCounter (the counter's text, "13/150"),
// clickableLevels (level buttons that can be pressed), iconLevel (the level whose button the
// squirrel icon stands above, or null while it is between buttons), viewY and dialogLevel
// (the play dialog's level text, "05", or null while no dialog is shown).
#include <nlohmann/json.hpp>

namespace engine {
class Engine;
}

namespace app {

void AddScreenKeys(engine::Engine& engine, nlohmann::ordered_json& report);

}  // namespace app
