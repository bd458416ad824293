// SPDX-License-Identifier: MIT
#pragma once
// A pressable UI element on an object with a UIRect. When a press goes down inside its
// rectangle (and no button or raycast-target image drawn above it is hit there), it is pressed:
// the object shrinks to pressedScale of its scale while the press stays inside. Releasing
// inside fires onClick once; releasing outside does nothing. Not interactable: it ignores the
// pointer and its tree is drawn greyed with disabledTint. Presses are read from engine.input()
// in Update, from the mouse or any finger: the button follows the one press it went down by
// (another finger elsewhere neither presses nor releases it). Buttons never hide the pointer
// from world objects.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/PressTracker.h"

namespace engine {

class Engine;

class UIButton : public Component {
 public:
  std::function<void()> onClick;
  // The name of the operation onClick performs ("PlayGame"), by which scripts and tests find
  // the control; empty for none.
  std::string operation;
  bool interactable = true;
  float pressedScale = 0.92f;
  Color disabledTint{0.62f, 0.62f, 0.62f, 0.8f};

  bool isPressed() const { return press_.pressed(); }
  // Where the press that holds the button is now (drawable pixels); only while pressed.
  Vec2 pressPosition() const;

  void Update() override;
  void OnDisable() override;

  // The button that a press at `pixel` (drawable pixels) reaches: the one drawn last among the
  // buttons and raycast-target images there, if it is a button. Null when none.
  static UIButton* ButtonAt(Engine& engine, Vec2 pixel);
  // Whether the UI takes a press at `pixel`: an enabled button or a raycast-target image is
  // drawn there. World controls under it then stay untouched.
  static bool UiTakesPress(Engine& engine, Vec2 pixel);

 private:
  bool ContainsAtRest(Vec2 pixel);
  PressTracker press_;
};

}  // namespace engine
