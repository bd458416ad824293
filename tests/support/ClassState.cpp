#include "tests/support/ClassState.h"

#include "audio/AudioHelper.h"
#include "audio/BaseManager.h"
#include "audio/GameAudioSetting.h"
#include "data/GlobalData.h"
#include "data/PlayerPrefs.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/LittleSquirrelController.h"
#include "gameplay/SquirrelCounterController.h"
#include "menus/BranchPairSetup.h"
#include "menus/GemsController.h"
#include "menus/LevelSelectController.h"
#include "menus/SaveNotice.h"

namespace testing_support {

namespace {

// The map's notes as the class declares them at start-up.
void ForgetLevelMap() {
  LevelSelectController::maxCam = 10.5f;
  LevelSelectController::minCam = 0.f;
  LevelSelectController::StarCounter = 0;
  LevelSelectController::FinishedSetup = false;
  LevelSelectController::needUpdateStarCounterDisplay = false;
  LevelSelectController::QueuedLevel = 0;
  LevelSelectController::QueuedStar = 0;
  LevelSelectController::QueuedHighScore = 0;
  LevelSelectController::needShowPlayDialog = false;
  LevelSelectController::NewButton = nullptr;
  LevelSelectController::LastButton = nullptr;
  LevelSelectController::HighestButton = nullptr;
  LevelSelectController::NewUnlockedLevel = -1;
  LevelSelectController::needUpdateMoveSquirrelIcon = false;
  LevelSelectController::needPlayFadeIn = false;
  LevelSelectController::LastVisit = -1;
  LevelSelectController::LastVisitLoc = {};
  BranchPairSetup::BtnCounter = 0;
}

}  // namespace

void ForgetClassWideState() {
  Utilities::PlayerPrefs::ResetForTests();
  GlobalData::ResetForTests();
  GemsController::ResetForTests();
  BaseManager::ResetForTests();
  AudioHelper::audioVolumes.reset();
  GameAudioSetting::AudioEnabling = true;
  GameSceneController::needShowFade = false;
  LittleSquirrelController::publicList.clear();
  SquirrelCounterController::instance = nullptr;
  SaveNotice::ResetForTests();
  ForgetLevelMap();
}

}  // namespace testing_support
