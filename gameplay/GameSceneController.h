// SPDX-License-Identifier: MIT
#pragma once
// The game screen's controls: the fade cover, pause and settings, restart, next level and the
// way home. One per game screen; the panels' buttons call these operations (the binding is
// made with the screen's content).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class UIButton;
}
class GameplayController;

class GameSceneController : public engine::Component {
 public:
  engine::Ref<GameplayController> gamePlayController;
  engine::Ref<engine::GameObject> FadeObject;  // set up: states "FadeIn" and "FadeOut"
  static bool needShowFade;
  engine::Ref<engine::GameObject> PauseMenu;       // set up
  engine::Ref<engine::GameObject> WinMenu;         // set up
  engine::Ref<engine::GameObject> EndlessWinMenu;  // set up
  engine::Ref<engine::GameObject> LoseMenu;        // set up
  engine::Ref<engine::GameObject> OptionMenu;      // set up
  // Shown instead of play when the level cannot be played (missing or unusable layout).
  engine::Ref<engine::GameObject> LevelErrorMenu;  // set up
  engine::Ref<engine::UIButton> PauseButton;       // set up

  void Awake() override;   // on creation
  void Update() override;  // per-frame step

  void PauseGame();
  void OpenSetting();
  void CloseSetting();
  void RestartLevel();
  void NextLevel();
  void GoToHomeScene();
  // The way out of a level that cannot be played: the level map, or the home screen when the
  // build has no map, or (neither) the message stays up.
  void LeaveBrokenLevel();

  // Play goes on behind a closing panel: what is pressed now is swallowed and any aim under
  // way is dropped, so closing a panel never aims or fires.
  void ResumeWithoutShot();

  // Makes the pause button usable or not (greyed) — used when a game ends or resumes.
  void SetPauseButtonInteractable(bool interactable);
};
