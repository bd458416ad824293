// SPDX-License-Identifier: MIT
#pragma once
// One piece of the level map's path, holding a fixed run of level buttons in path order. When
// the piece starts it numbers its buttons from a counter shared by every piece, so the level
// numbers follow the order in which the pieces start and, inside a piece, its list order;
// buttons beyond the 50th are hidden. The piece that numbers the 50th button ends the map's
// loading (FinishedSetup, and the fade-in is asked for).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class BranchPairSetup : public engine::Component {
 public:
  static constexpr int MAXLEVEL = 50;
  // Shared counter that numbers the level buttons as the map's pieces start.
  static inline int BtnCounter = 0;
  // A fresh numbering before the map is entered.
  static void ResetAllValue();

  // ---- set up with the content: this piece's level buttons (each with a SelectLevel)
  std::vector<engine::Ref<engine::GameObject>> ButtonList;

  void Start() override;

 private:
  engine::Task Numbering();
};
