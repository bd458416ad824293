// SPDX-License-Identifier: MIT
#pragma once
// The home screen's controller ("HomeScene"). On the first visit in a run it loads the level
// and rule tables behind a loading bar; then it shows the home menu and hands the music over to
// the menu music. The menu's buttons call the operations below. The back key quits the program
// when pressed twice within 0.3 s; a single press shows a hint 0.3 s later, and a press while
// that hint is on the screen quits, as the hint says. While the option panel or the character
// panel is open, the back key closes it instead.
//
// The loading bar climbs one percent a frame to 20, waits there until the tables have loaded
// and a second has passed, then climbs on to 100; on a return visit it climbs straight to 100
// and an interstitial is asked for as the screen starts. The menu appears in the frame after
// the bar reaches 100.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class UIImage;
}

class HomeScene : public engine::Component {
 public:
  static constexpr float kDoubleClickSeconds = 0.3f;
  static constexpr const char* kExitHint = "Press Back Key Again to Exit";
  static constexpr const char* kNoEndlessHint = "Endless mode is coming soon!";

  // ---- set up with the content
  engine::Ref<engine::GameObject> LoadingText;
  engine::Ref<engine::UIImage> LoadingBar;
  engine::Ref<engine::GameObject> UIs;  // the menu; hidden while loading
  engine::Ref<engine::GameObject> Gang;
  engine::Ref<engine::GameObject> OptionMenu;
  // The round buttons under the menu, left to right, each with its caption; the free-gift one
  // is shown only while a rewarded video is ready, and the shown ones stay centred.
  std::vector<engine::Ref<engine::GameObject>> roundRow;
  engine::Ref<engine::GameObject> FreeCoinsSlot;
  float roundRowCentre = 270;
  float roundSpacing = 100;
  // Whether this build's game screen can play endless mode; without it the Endless button only
  // says so in a toast.
  bool endlessAvailable = true;

  // ---- state
  float currentLoadPercent = 0;
  bool LoadDataFinished = false;
  int AppExitCount = 0;
  float exitHintLeft = 0;  // seconds the exit hint is still shown; a back press then quits

  void Start() override;
  // Shows the free-gift button when a rewarded video is ready, hides it otherwise.
  void UpdateFreeGift();
  void Update() override;

  // ---- operations of the menu's controls
  void GotoLevelScene();
  void StartEndlessMode();
  void ShowOptionMenu();
  void HideOptionMenu();
  void OnFreeCoinsClick();
  void ShowLeaderBoard();

  // The menu is up (the loading has ended).
  bool menuShown() const;

 private:
  void LoadingStep();
  // Closes the option panel or the character panel when one is open.
  bool ClosePanel();
  engine::Task LoadData();
  engine::Task DisableDoubleClickLater();
  void DisableDoubleClick();
};
