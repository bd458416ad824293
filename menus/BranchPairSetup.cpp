#include "menus/BranchPairSetup.h"

#include "menus/LevelSelectController.h"

void BranchPairSetup::ResetAllValue() {
  BtnCounter = 0;
  LevelSelectController::FinishedSetup = false;
  LevelSelectController::StarCounter = 0;
}
