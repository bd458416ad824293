#pragma once
// The level map's controller. For now only its class-wide state, which the game screen
// writes so that the map can show the squirrel icon travelling to a newly unlocked level.
#include "engine/core/Component.h"

class LevelSelectController : public engine::Component {
 public:
  // The level unlocked by the last victory, or -1 when there is none to show.
  static inline int NewUnlockedLevel = -1;
  // The squirrel icon must glide from the previous level's button to the new one.
  static inline bool needUpdateMoveSquirrelIcon = false;
};
