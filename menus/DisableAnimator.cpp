// SPDX-License-Identifier: MIT
#include "menus/DisableAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

// Switches off an object's animation player and schedules the object's removal; the static helpers
// look for this component on the object they are given and do nothing when it has none, and a
// missing player is likewise passed over.
void DisableAnimator::Start() { animator_ = gameObject()->GetComponent<engine::Animator>(); }

void DisableAnimator::disableAnimator() {
  // An event may fire before this component's first frame.
  if (!animator_) animator_ = gameObject()->GetComponent<engine::Animator>();
  if (animator_) animator_->SetEnabled(false);
}

void DisableAnimator::Suicide() { engine::Destroy(gameObject(), kSuicideDelay); }

void DisableAnimator::DisableOn(engine::GameObject& object) {
  if (auto* d = object.GetComponent<DisableAnimator>()) d->disableAnimator();
}

void DisableAnimator::SuicideOf(engine::GameObject& object) {
  if (auto* d = object.GetComponent<DisableAnimator>()) d->Suicide();
}
