// SPDX-License-Identifier: MIT
#pragma once
// The one press a control follows, from the press that went down on it to its end: which press
// it is (the mouse's or a finger's, Input::GetPressState), where it began, and the control's
// resting scale, since a pressed control is shown shrunk. UIButton and WorldButton each hold
// one; what ends a press early (a drag, a control made uninteractable) stays theirs.
#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace engine {

class GameObject;

class PressTracker {
 public:
  // Takes the first press begun this frame for which `hits(at)` holds: the object is shrunk to
  // `pressedScale` of its resting scale. False when none was taken (or one is already held).
  template <class Hits>
  bool TryBegin(const Input& input, GameObject& object, float pressedScale, Hits&& hits) {
    if (pressed_) return false;
    input.ForEachPressBegun([&](int id, Vec2 at) {
      // Two presses begun in one frame: the first on the control is the one it follows.
      if (pressed_ || !hits(at)) return;
      Begin(object, pressedScale, id, at);
    });
    return pressed_;
  }
  // Ends the press, if any, and gives the object back its resting scale.
  void Release(GameObject& object);
  // Shows the object shrunk (the press is over it) or at rest.
  void ShowPressed(GameObject& object, float pressedScale, bool shrunk) const;

  bool pressed() const { return pressed_; }
  Vec2 startPixel() const { return startPixel_; }
  Vec3 restScale() const { return restScale_; }
  // The followed press as it stands this frame.
  Input::PressState State(const Input& input) const { return input.GetPressState(id_); }
  // The press is over: released, or no longer held (a lost finger).
  static bool Over(const Input::PressState& press) { return press.released || !press.held; }

 private:
  void Begin(GameObject& object, float pressedScale, int id, Vec2 at);
  bool pressed_ = false;
  int id_ = 0;
  Vec2 startPixel_;
  Vec3 restScale_{1, 1, 1};
};

}  // namespace engine
