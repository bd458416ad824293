// SPDX-License-Identifier: MIT
#pragma once
// One level button of the map. SetLevel gives it its number: it shows the number, is clickable
// only when its level is unlocked (level 1 always is) and then shows the stars earned and
// counts them into the map's star counter. Pressing it remembers the level as the last one
// visited and queues its play dialog.
//
// The button's press is a WorldButton on the same object, bound to "Select" + its number.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class TextMesh;
}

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

  void SetLevel(int id);
  void Select();
  bool clickable() const;
};
