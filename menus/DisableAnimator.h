// SPDX-License-Identifier: MIT
#pragma once
// Switches called from animation events: disableAnimator() switches off the object's
// animation player (so a pose reached at the end of a clip stays as it is), and Suicide()
// removes the object 0.1 s later.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

class DisableAnimator : public engine::Component {
 public:
  static constexpr float kSuicideDelay = 0.1f;

  void Start() override;
  void disableAnimator();
  void Suicide();

  // Event helpers for clips: the animator's object is the one the event names.
  static void DisableOn(engine::GameObject& object);
  static void SuicideOf(engine::GameObject& object);

 private:
  engine::Ref<engine::Animator> animator_;
};
