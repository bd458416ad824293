// SPDX-License-Identifier: MIT
#pragma once
// Tells the player, once in a run, that this run's progress cannot be saved: a preference file
// is there but could not be read, so it is kept as it is and nothing is written over it (see
// Utilities::PlayerPrefs::Flush). Hangs on an active object kept across screen loads;
// `message` is the hidden notice (a label), shown for kShowSeconds from the first frame the
// file store knows it cannot save.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class SaveNotice : public engine::Component {
 public:
  static constexpr const char* kText = "Progress cannot be saved this time:\na save file could not be read";
  static constexpr float kShowSeconds = 5.f;

  engine::Ref<engine::GameObject> message;

  void Update() override;

  // Whether the notice has been shown in this run.
  static bool shown() { return shown_; }
  static void ResetForTests() { shown_ = false; }

 private:
  engine::Task Show();
  static inline bool shown_ = false;
};
