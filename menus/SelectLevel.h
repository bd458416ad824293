// SPDX-License-Identifier: MIT
#pragma once
// One level button of the map. SetLevel gives it its number and its map: it shows the number,
// is clickable only when its level is unlocked (level 1 always is) and then shows the stars
// earned; it tells the map when it is the button of the run's last visit, of the level just
// won or just unlocked, or the highest open one. Pressing it remembers the level as the last
// one visited and queues its play dialog on its map.
//
// The button's press is a WorldButton on the same object, bound to "Select" + its number.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class TextMesh;
}
class LevelSelectController;

class SelectLevel : public engine::Component {
 public:
  int ID = 1;

  // ---- set up with the content
  engine::Ref<engine::TextMesh> MapName;
  engine::Ref<engine::GameObject> StarContainer;
  engine::Ref<engine::GameObject> Stars[3];
  // Shown on a button whose level is locked (the padlock); optional.
  engine::Ref<engine::GameObject> LockedMark;
  // The level's number on the padlocked stone; optional.
  engine::Ref<engine::TextMesh> LockedNumber;

  void SetLevel(int id, LevelSelectController& map);
  void Select();
  bool clickable() const;

 private:
  engine::Ref<LevelSelectController> map_;
};
