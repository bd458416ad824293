#pragma once
// The level map's controller. For now its class-wide state, which outlives a visit of the map
// and through which the other screens talk to it: the game screen writes the unlock note so
// the map shows the squirrel icon travelling to a newly unlocked level, and queues the play
// dialog of the next level. The map screen itself builds the rest of the class around these.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class LevelSelectController : public engine::Component {
 public:
  static inline float maxCam = 10.5f;
  static inline float minCam = 0.f;
  static inline int StarCounter = 0;
  static inline bool FinishedSetup = false;
  static inline bool needUpdateStarCounterDisplay = false;
  static inline int QueuedLevel = 0;
  static inline int QueuedStar = 0;
  static inline int QueuedHighScore = 0;
  static inline bool needShowPlayDialog = false;
  static inline engine::Ref<engine::GameObject> NewButton;
  static inline engine::Ref<engine::GameObject> LastButton;
  static inline engine::Ref<engine::GameObject> HighestButton;
  // The level unlocked by the last victory, or -1 when there is none to show.
  static inline int NewUnlockedLevel = -1;
  // The squirrel icon must glide from the previous level's button to the new one.
  static inline bool needUpdateMoveSquirrelIcon = false;
  static inline bool needPlayFadeIn = false;
  static inline int LastVisit = -1;
  static inline engine::Vec3 LastVisitLoc;

  static constexpr float ICON_OFFSET = 0.9f;

  // Queues the play dialog of `level` (at most 50) with its stars and best score; the map
  // opens it as soon as it can.
  static void ShowPlayDialog(int level);
  static void AddStar(int s);
};
