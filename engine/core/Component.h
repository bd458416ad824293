// SPDX-License-Identifier: MIT
#pragma once
// A behaviour hung on a GameObject. Lifecycle, all on the main thread:
//   Awake()    when the component is created (for a template: after the whole copy is built)
//   OnEnable() after Awake, and whenever it becomes enabled and its object active
//   Start()    at the start of the first frame after creation in which it is enabled+active
//   Update()   once per frame while enabled and active, in creation order
//   OnDisable()/OnDestroy() on the way out
// Components are owned by their GameObject; everything else holds Ref<T>.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Engine;

class Component : public Object {
 public:
  ~Component() override;

  virtual void Awake() {}
  virtual void Start() {}
  // An override must not call Component::Update(): the base one marks a component that has
  // no Update of its own, and the frame loop stops calling it.
  virtual void Update();
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  GameObject* gameObject() const { return gameObject_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an active object.
  bool isActiveAndEnabled() const;
  // Start has run (a component made on an inactive object starts in its first active frame,
  // and updates from the frame after).
  bool hasStarted() const { return started_; }
  // On its way out: its exit hooks have run or are running (lookups such as
  // GameObject::GetComponent no longer find it), or it is gone.
  bool isDestroying() const { return pendingDestroy_ || !IsAlive(); }

  // Runs the sequence at once up to its first suspension; it then resumes on later frames.
  // `tiedTo`, when given, also ends the sequence as soon as that object is destroyed.
  void StartSequence(Task task, const Object* tiedTo = nullptr);
  void StopAllSequences();
  int RunningSequenceCount() const;

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable delivered and not yet balanced by OnDisable
  bool pendingDestroy_ = false;
  bool noUpdate_ = false;      // its class has no Update of its own
  bool activeCached_ = false;  // its object's activeInHierarchy() as of tree version activeAt_
  uint64_t activeAt_ = 0;
  long long createdFrame_ = 0;
};

}  // namespace engine
