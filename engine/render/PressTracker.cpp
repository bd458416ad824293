// SPDX-License-Identifier: MIT
#include "engine/render/PressTracker.h"

#include "engine/core/GameObject.h"

namespace engine {

bool PressTracker::TryBegin(const Input& input, GameObject& object, float pressedScale,
                            const std::function<bool(Vec2)>& hits) {
  if (pressed_) return false;
  input.ForEachPressBegun([&](int id, Vec2 at) {
    // Two presses begun in one frame: the first on the control is the one it follows.
    if (pressed_ || !hits(at)) return;
    pressed_ = true;
    id_ = id;
    startPixel_ = at;
    restScale_ = object.localScale;
    ShowPressed(object, pressedScale, true);
  });
  return pressed_;
}

void PressTracker::Release(GameObject& object) {
  if (!pressed_) return;
  pressed_ = false;
  object.localScale = restScale_;
}

void PressTracker::ShowPressed(GameObject& object, float pressedScale, bool shrunk) const {
  object.localScale = shrunk ? Vec3{restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z} : restScale_;
}

}  // namespace engine
