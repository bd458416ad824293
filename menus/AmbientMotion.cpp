// SPDX-License-Identifier: MIT
#include "menus/AmbientMotion.h"

#include "data/GameSettings.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

// Stops or restores the listed animator states to follow the "Reduce motion" setting. Apply does
// the work: OnEnable runs it at once, and Update repeats it only when the settings revision has
// moved or the stored speeds no longer match the list in number.
void AmbientMotion::OnEnable() { Apply(); }

void AmbientMotion::Update() {
  // Also once the content has listed the states (after this component was made).
  if (GameSettings::revision() != revision_ || speeds_.size() != states.size()) Apply();
}

void AmbientMotion::Apply() {
  revision_ = GameSettings::revision();
  auto* anim = gameObject()->GetComponent<engine::Animator>();
  if (!anim) return;
  // Not read again on each settings change: while motion is reduced the animator holds the 0 set
  // below, and the states' own speeds would be lost.
  if (speeds_.size() != states.size()) {
    speeds_.clear();
    for (const std::string& s : states) speeds_.push_back(anim->GetStateSpeed(s));
  }
  const bool still = GameSettings::ReduceMotion();
  for (size_t i = 0; i < states.size(); ++i) {
    anim->SetStateSpeed(states[i], still ? 0.f : speeds_[i]);
    // Speed 0 alone would freeze the state in mid-movement.
    if (still && anim->currentState() == states[i]) anim->SetNormalizedTime(0.f);
  }
}
