// SPDX-License-Identifier: MIT
#include "menus/SelectLevel.h"

#include <string>

#include "data/SavedRecords.h"
#include "engine/core/Engine.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WorldButton.h"
#include "menus/LevelSelectController.h"

namespace {
void Show(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}
}  // namespace

void SelectLevel::SetLevel(int id) {
  using Map = LevelSelectController;
  ID = id;
  if (MapName) MapName->text = std::to_string(id);
  if (LockedNumber) LockedNumber->text = std::to_string(id);
  if (ID == Map::LastVisit) Map::LastVisitLoc = gameObject()->position();
  if (Map::NewUnlockedLevel != -1) {
    if (ID + 1 == Map::NewUnlockedLevel) Map::LastButton = gameObject();
    if (ID == Map::NewUnlockedLevel) Map::NewButton = gameObject();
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
    Map::HighestButton = gameObject();
    const int s = SavedRecords::LevelStars(ID);
    Map::AddStar(s);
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
  SavedRecords::RecordLevelButtonPress(ID);
  LevelSelectController::LastVisit = ID;
  LevelSelectController::ShowPlayDialog(ID);
}
