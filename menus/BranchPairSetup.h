#pragma once
// One piece of the level map's path, holding a fixed run of level buttons. For now its
// class-wide numbering state, which the other screens reset before they enter the map.
#include "engine/core/Component.h"

class BranchPairSetup : public engine::Component {
 public:
  // Shared counter that numbers the level buttons as the map's pieces start.
  static inline int BtnCounter = 0;
  // A fresh numbering before the map is entered.
  static void ResetAllValue();
};
