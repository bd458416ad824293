// SPDX-License-Identifier: MIT
#include "engine/render/PressTracker.h"

#include "engine/core/GameObject.h"

namespace engine {

// Shrinks a pressed object and later restores it. The resting scale must be saved before
// ShowPressed overwrites the object's own.
void PressTracker::Begin(GameObject& object, float pressedScale, int id, Vec2 at) {
  pressed_ = true;
  id_ = id;
  startPixel_ = at;
  restScale_ = object.localScale;
  ShowPressed(object, pressedScale, true);
}

void PressTracker::Release(GameObject& object) {
  if (!pressed_) return;
  pressed_ = false;
  object.localScale = restScale_;
}

void PressTracker::ShowPressed(GameObject& object, float pressedScale, bool shrunk) const {
  // Scaled from the saved rest, so repeated calls do not compound: rest 2 at 0.9 stays 1.8.
  object.localScale = shrunk ? Vec3{restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z} : restScale_;
}

}  // namespace engine
