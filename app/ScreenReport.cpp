// SPDX-License-Identifier: MIT
#include "app/ScreenReport.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/UIText.h"
#include "menus/HomeScene.h"
#include "menus/LevelSelectController.h"
#include "menus/SelectLevel.h"

namespace app {
namespace {

// Closer than this to a button's icon spot counts as standing there.
constexpr float kIconAtButton = 0.05f;

// Keeps four decimals: 12.34567 becomes 123456.7, rounds to 123457 and gives 12.3457.
double Rounded(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }

// Finds the level by position: the first button whose icon spot lies within kIconAtButton of the
// icon in both x and y gives its ID. Depth is not compared. Null when there is no icon or no
// button matches.
nlohmann::ordered_json IconLevel(engine::Engine& e, const LevelSelectController& map) {
  if (!map.SquirrelIcon) return nullptr;
  const engine::Vec3 icon = map.SquirrelIcon->position();
  for (const SelectLevel* button : e.FindObjectsOfType<SelectLevel>()) {
    const engine::Vec3 spot = button->gameObject()->position() + engine::Vec3{0, LevelSelectController::ICON_OFFSET, 0};
    if (std::fabs(spot.x - icon.x) < kIconAtButton && std::fabs(spot.y - icon.y) < kIconAtButton) return button->ID;
  }
  return nullptr;
}

}  // namespace

// Adds a screen's keys only when that screen's object is found, so readers must expect them to be
// absent elsewhere.
void AddScreenKeys(engine::Engine& e, nlohmann::ordered_json& report) {
  if (const HomeScene* home = e.FindObjectOfType<HomeScene>(true)) {
    report["loadPercent"] = Rounded(home->currentLoadPercent);
    report["menuShown"] = home->menuShown();
  }
  if (const LevelSelectController* map = e.FindObjectOfType<LevelSelectController>(true)) {
    report["starCounter"] = map->StarCounterDisplay ? map->StarCounterDisplay->text : "";
    int clickable = 0;
    for (const SelectLevel* button : e.FindObjectsOfType<SelectLevel>()) clickable += button->clickable() ? 1 : 0;
    report["clickableLevels"] = clickable;
    report["iconLevel"] = IconLevel(e, *map);
    report["viewY"] = Rounded(map->viewY());
    // Needs the text object as well as an open dialog; otherwise the key is still written, as
    // null.
    if (map->dialogShown() && map->LevelText) report["dialogLevel"] = map->LevelText->text;
    else report["dialogLevel"] = nullptr;
  }
}

}  // namespace app
