// SPDX-License-Identifier: MIT
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

// Keeps OnEnable and OnDisable paired as a component is switched on and off, and files its
// sequences with the engine's scheduler under the component's own pointer, by which they are
// stopped and counted.
Component::~Component() = default;

void Component::Update() { noUpdate_ = true; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new flag is already stored, so before Awake or on an inactive object only the hook is
  // skipped.
  if (!awoken_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
  if (enabled && !enableCalled_) {
    // Set before the hook, so that SetEnabled(false) called inside OnEnable still delivers
    // OnDisable.
    enableCalled_ = true;
    OnEnable();
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !pendingDestroy_ && gameObject_ && gameObject_->activeInHierarchy();
}

// The component must already have its object; stopping and counting also work without one.
void Component::StartSequence(Task task, const Object* tiedTo) {
  gameObject_->engine().scheduler().Start(this, std::move(task), tiedTo);
}

void Component::StopAllSequences() {
  if (gameObject_) gameObject_->engine().scheduler().Stop(this);
}

int Component::RunningSequenceCount() const { return gameObject_ ? gameObject_->engine().scheduler().Count(this) : 0; }

}  // namespace engine
