// SPDX-License-Identifier: MIT
#include "tests/support/ClassState.h"

#include "audio/AudioHelper.h"
#include "audio/BaseManager.h"
#include "data/GlobalData.h"
#include "data/PlayerPrefs.h"
#include "data/SavedRecords.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/LittleSquirrelController.h"
#include "gameplay/SquirrelCounterController.h"
#include "menus/FPSDisplay.h"
#include "menus/GemsController.h"
#include "menus/InitScript.h"
#include "menus/LeaderboardPanel.h"
#include "menus/SaveNotice.h"

namespace testing_support {

// Some classes are reset through a function of their own, the others by assigning or clearing
// their public static directly. A class that gains class-wide state needs a line here too, or what
// one test leaves in it reaches the next test in the process. Calling it twice in a row is the
// normal use, since fixtures run it on both sides of a test.
void ForgetClassWideState() {
  Utilities::PlayerPrefs::ResetForTests();
  SavedRecords::ResetForTests();
  GlobalData::ResetForTests();
  GemsController::ResetForTests();
  BaseManager::ResetForTests();
  AudioHelper::audioVolumes.reset();
  GameSceneController::needShowFade = false;
  LittleSquirrelController::publicList.clear();
  SquirrelCounterController::instance = nullptr;
  FPSDisplay::shown = false;
  InitScript::instance = nullptr;
  SaveNotice::ResetForTests();
  LeaderboardPanel::ForgetNewest();
}

}  // namespace testing_support
