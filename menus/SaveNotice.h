// SPDX-License-Identifier: MIT
#pragma once
// Tells the player, once in a run, that this run's progress is not reaching the disk: a save
// file is there but could not be read (it is kept as it is and nothing is written over it), the
// save folder cannot be written (read-only, full), or the engine store is locked or unreadable
// (SavedRecords::SaveProblem). Hangs on an active object kept across screen loads; `message` is
// the hidden notice (its label gets the reason), shown for kShowSeconds from the first frame
// the problem is known. Its per-frame step also gives SavedRecords its once-a-frame turn
// (SavedRecords::Update), as it lives on every screen.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class SaveNotice : public engine::Component {
 public:
  static constexpr const char* kLead = "Progress cannot be saved this time:\n";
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
