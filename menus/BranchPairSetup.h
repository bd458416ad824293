// SPDX-License-Identifier: MIT
#pragma once
// One piece of the level map's path, holding a fixed run of level buttons in path order. When
// the piece starts it numbers its buttons from the map's counter (BtnCounter, shared by every
// piece of the visit), so the level numbers follow the order in which the pieces start and,
// inside a piece, its list order; buttons beyond the 50th are hidden. The piece that numbers
// the 50th button ends the map's loading (FinishedSetup, and the fade-in is asked for).
// Without a map to number for, a piece numbers nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class LevelSelectController;

class BranchPairSetup : public engine::Component {
 public:
  static constexpr int MAXLEVEL = 50;

  // ---- set up with the content: this piece's level buttons (each with a SelectLevel), and
  // the map they belong to
  std::vector<engine::Ref<engine::GameObject>> ButtonList;
  engine::Ref<LevelSelectController> map;

  void Start() override;

 private:
  engine::Task Numbering();
};
