// SPDX-License-Identifier: MIT
#include "menus/SelectLevel.h"

#include <string>

#include "data/SavedRecords.h"
#include "engine/core/Engine.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WorldButton.h"
#include "menus/LevelSelectController.h"

namespace {
// Sets up one map button, reports it to the controller and turns a press into a queued dialog.
// SetLevel must run before Select, as it stores the ID and the map; without a map, Select still
// records the press but queues nothing. Show skips null objects, so optional parts can stay unset.
void Show(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}
}  // namespace

void SelectLevel::SetLevel(int id, LevelSelectController& map) {
  map_ = &map;
  ID = id;
  if (MapName) MapName->text = std::to_string(id);
  if (LockedNumber) LockedNumber->text = std::to_string(id);
  if (ID == SavedRecords::LastVisit()) map.LastVisitLoc = gameObject()->position();
  if (map.NewUnlockedLevel != -1) {
    // With NewUnlockedLevel at 7, button 6 becomes LastButton and button 7 becomes NewButton.
    if (ID + 1 == map.NewUnlockedLevel) map.LastButton = gameObject();
    if (ID == map.NewUnlockedLevel) map.NewButton = gameObject();
  }
  const bool open = SavedRecords::IsLevelPlayable(ID);
  auto* button = gameObject()->GetComponent<engine::WorldButton>();
  if (button) {
    button->interactable = open;
    button->operation = "Select" + std::to_string(ID);
    button->focusOrder = ID;  // the keys walk the path level by level
  }
  if (MapName) Show(MapName->gameObject(), true);
  Show(LockedMark.get(), !open);
  if (open) {
    Show(StarContainer.get(), true);
    // Each open button overwrites this, so it ends as the highest one only when buttons are
    // numbered in ascending order.
    map.HighestButton = gameObject();
    const int s = SavedRecords::LevelStars(ID);
    for (int i = 0; i < 3; ++i) Show(Stars[i].get(), i < s);
  } else {
    Show(StarContainer.get(), false);
  }
}

bool SelectLevel::clickable() const {
  const auto* button = gameObject()->GetComponent<engine::WorldButton>();
  return button && button->interactable;
}

void SelectLevel::Select() {
  SavedRecords::RecordLevelButtonPress(ID);  // this run's last visit too
  if (map_) map_->ShowPlayDialog(ID);
}
