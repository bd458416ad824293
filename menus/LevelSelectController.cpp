#include "menus/LevelSelectController.h"

#include <algorithm>

#include "data/SavedRecords.h"

void LevelSelectController::ShowPlayDialog(int level) {
  needShowPlayDialog = true;
  QueuedLevel = std::min(level, SavedRecords::kLastLevel);
  QueuedStar = SavedRecords::LevelStars(QueuedLevel);
  QueuedHighScore = SavedRecords::LevelHighScore(QueuedLevel);
}

void LevelSelectController::AddStar(int s) {
  StarCounter += s;
  needUpdateStarCounterDisplay = true;
}
