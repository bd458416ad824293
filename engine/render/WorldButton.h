// SPDX-License-Identifier: MIT
#pragma once
// A pressable object of the world (a level button on a scrolling map). It is pressed when a
// press (the mouse or any finger) goes down inside its box (`size` world units at scale 1, centred on the object) and
// the UI takes no press there; releasing inside fires onClick once. A press that travels more
// than `dragSlop` UI reference units is a drag of whatever lies under it, not a click: the
// button lets go. While pressed the object shrinks to pressedScale. Not interactable: it
// ignores the pointer. Presses are read in Update from engine.input() through the main camera;
// the button follows the one press it went down by.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/PressTracker.h"

namespace engine {

class Engine;

class WorldButton : public Component {
 public:
  std::function<void()> onClick;
  // The name of the operation onClick performs, by which scripts and tests find the control.
  std::string operation;
  bool interactable = true;
  Vec2 size{1, 1};
  float pressedScale = 0.92f;
  float dragSlop = 14.f;
  // The keys' and pad's focus ring (UIFocusRing) may stop on it.
  bool focusable = true;
  // Its place along a path (a map's level number): Up and Down of the focus ring walk the path
  // in this order. -1: none, the ring goes by the screen's geometry.
  int focusOrder = -1;

  bool isPressed() const { return press_.pressed(); }
  // Whether the drawable pixel lies inside the button's box as it rests.
  bool Contains(Vec2 pixel) const;
  // The interactable world button (active, enabled) whose box holds the pixel; the one made
  // last wins where several overlap. Null when none or when the UI takes a press there.
  static WorldButton* ButtonAt(Engine& engine, Vec2 pixel);

  void Update() override;
  void OnDisable() override;

 private:
  PressTracker press_;
};

}  // namespace engine
