// SPDX-License-Identifier: MIT
#include "gameplay/GameSceneController.h"

#include "data/GlobalData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/UIButton.h"
#include "gameplay/GameplayController.h"
#include "menus/MapVisit.h"
#include "services/SdkManager.h"

// Static, so a request outlives the screen that made it; Awake clears it to keep a leftover one
// from fading out the new screen.
bool GameSceneController::needShowFade = false;

namespace {
void PlayState(engine::GameObject* object, const char* state) {
  if (!object) return;
  if (auto* anim = object->GetComponent<engine::Animator>()) {
    anim->SetEnabled(true);
    anim->Play(state);
  }
}
}  // namespace

void GameSceneController::Awake() {
  needShowFade = false;
  PlayState(FadeObject.get(), "FadeIn");
  gamePlayController = engine::FindObjectOfType<GameplayController>(true);
}

void GameSceneController::Update() {
  if (needShowFade) {
    needShowFade = false;
    PlayState(FadeObject.get(), "FadeOut");
  }
}

void GameSceneController::SetPauseButtonInteractable(bool interactable) {
  if (PauseButton) PauseButton->interactable = interactable;
}

void GameSceneController::ResumeWithoutShot() {
  // The press that closed the panel, whichever device made it, is nobody's from here: its
  // release (or a key still held) must not aim or fire in the game behind the panel.
  engine::Engine::Current()->input().Swallow();
  if (gamePlayController) gamePlayController->ForgetGesture();
}

// Toggles between paused and running, for the button, keys and pad alike. Callers that only want
// to pause must test gamePaused first.
void GameSceneController::PauseGame() {
  if (!gamePlayController) return;
  GameplayController& gc = *gamePlayController;
  if (gc.gamePaused) {
    gc.gamePaused = false;
    // Both ways back into a running game, this and the next endless stage, go through here so that
    // the closing press does not become a shot.
    ResumeWithoutShot();
    if (PauseMenu) PauseMenu->SetActive(false);
    if (OptionMenu) OptionMenu->SetActive(false);  // the back key also closes the settings
    if (PauseButton) PauseButton->gameObject()->SetActive(true);
  } else {
    gc.gamePaused = true;
    if (PauseMenu) PauseMenu->SetActive(true);
    if (PauseButton) PauseButton->gameObject()->SetActive(false);
  }
}

// Swaps the panels only: gamePaused is left alone, so the game stays paused behind the settings,
// and closing them leads back to the pause menu.
void GameSceneController::OpenSetting() {
  if (PauseMenu) PauseMenu->SetActive(false);
  if (OptionMenu) OptionMenu->SetActive(true);
}

void GameSceneController::CloseSetting() {
  if (PauseMenu) PauseMenu->SetActive(true);
  if (OptionMenu) OptionMenu->SetActive(false);
}

void GameSceneController::RestartLevel() {
  // Posted before the scene is loaded, while this game's controller is still there to do it.
  if (gamePlayController) gamePlayController->PostEndlessGame();  // the game left counts as played
  engine::Engine::Current()->LoadScene("GameScene");
}

// A puzzle win leaves for the level map, while an endless win stays in the scene and plays on with
// the same controller.
void GameSceneController::NextLevel() {
  if (GlobalData::gameMode == GlobalData::PUZZLE_MODE) {
    int level = GlobalData::GetCurrentLevel();
    // Left for the map before the scene change: after winning level 7 its dialogLevel is 8. The
    // score posted below is still for level 7, the one just played.
    MapVisit::Give(*engine::Engine::Current()).dialogLevel = level + 1;
    GoToHomeScene();
    if (SdkManager* sdk = SdkManager::instance()) sdk->PostScore(level);
  } else {
    if (EndlessWinMenu) EndlessWinMenu->SetActive(false);
    ResumeWithoutShot();
    if (gamePlayController) gamePlayController->ContinuePlayEndless();
  }
}

void GameSceneController::LeaveBrokenLevel() {
  engine::Engine* e = engine::Engine::Current();
  // In order of preference: the level map if the build has it, otherwise the home screen. With
  // neither, no fade is requested and the player stays here.
  for (const char* scene : {"LevelSelect", "HomeScene"}) {
    if (!e->HasScene(scene)) continue;
    needShowFade = true;
    e->LoadScene(scene);
    return;
  }
  engine::Debug::LogWarning("GameSceneController: no level map or home screen in this build; the message stays");
}

void GameSceneController::GoToHomeScene() {
  if (gamePlayController) gamePlayController->PostEndlessGame();  // the game left counts as played
  // The request is picked up by Update, which plays the fade-out if it runs again before the scene
  // changes.
  needShowFade = true;
  engine::Engine::Current()->LoadScene(GlobalData::gameMode == GlobalData::PUZZLE_MODE ? "LevelSelect" : "HomeScene");
}
