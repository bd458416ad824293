// SPDX-License-Identifier: MIT
#pragma once
// The level map's controller ("LevelSelect"). It sits on the map's camera object: moving its
// own world position scrolls the view. It owns the loading bar, the placing of the view and
// the squirrel icon (which glides from the level just won to the level just unlocked), the
// swipe scrolling with inertia, the star counter and the play dialog.
//
// Its state lasts one visit of the map. Progress is read through SavedRecords; the one thing
// other screens tell the map is the game screen's MapVisit note (the level a win unlocked, the
// next level's dialog), taken when the map is created. The map's pieces (BranchPairSetup)
// number their buttons through the controller they are set up with.
//
// A frame of the map: the loading gate (nothing else happens until every button is numbered
// and the bar is full; the back key is ignored), the fade-in, the icon's glide, the back key
// (closes the dialog, else goes home), placing the view, the star counter, opening a queued
// dialog, then map input while no dialog is shown. Beyond the pointer and touches, the mouse
// wheel and the PageUp/PageDown keys scroll the view through the same scroll step. Up and Down
// scroll too, unless the map has the keys' focus ring (`focusRing`): they then move the ring
// along the level buttons, and the view follows the focused button (KeepInView).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class UIButton;
class UIFocusRing;
class UIImage;
class UIText;
}  // namespace engine

class MovingQueue;

class LevelSelectController : public engine::Component {
 public:
  // ---- the visit's state (initial values as a fresh visit has them). The player's progress
  // (stars, unlocks, the last visit) is read from and written to SavedRecords; what the game
  // screen has to say about this visit arrives as a MapVisit when the map opens.
  float maxCam = 10.5f;
  float minCam = 0.f;
  bool FinishedSetup = false;  // the 50th level button has been numbered
  // Level buttons numbered so far, counted by the map's pieces as they start.
  int BtnCounter = 0;
  bool needUpdateStarCounterDisplay = false;
  int QueuedLevel = 0;
  int QueuedStar = 0;
  int QueuedHighScore = 0;
  bool needShowPlayDialog = false;
  engine::Ref<engine::GameObject> NewButton;
  engine::Ref<engine::GameObject> LastButton;
  engine::Ref<engine::GameObject> HighestButton;
  // The level unlocked by the last victory, or -1 when there is none to show.
  int NewUnlockedLevel = -1;
  // The squirrel icon must glide from the previous level's button to the new one.
  bool needUpdateMoveSquirrelIcon = false;
  bool needPlayFadeIn = false;
  // The world position of the button of the run's last visit (SavedRecords::LastVisit).
  engine::Vec3 LastVisitLoc;

  static constexpr float ICON_OFFSET = 0.9f;
  // Inertia: a drag that moved the view further than this leaves the view drifting.
  static constexpr float kFlingDistance = 1.f;
  static constexpr float kFlingVelocity = 0.2f;
  static constexpr float kInertiaDecay = 0.9f;
  // A drag over the whole screen height moves the view this far.
  static constexpr float kDragUnitsPerScreen = 10.f;
  // Desktop scrolling: per wheel notch, per arrow key, per page key.
  static constexpr float kWheelStep = 0.8f;
  static constexpr float kKeyStep = 0.5f;
  static constexpr float kPageStep = 8.f;
  // How far inside the view's edge a focused button is kept, world units.
  static constexpr float kKeepInViewMargin = 1.5f;

  // Queues the play dialog of `level` (at most 50) with its stars and best score; the map
  // opens it as soon as it can.
  void ShowPlayDialog(int level);
  // The sum of the stars of every open level (the counter the map shows).
  static std::int64_t StarCounter();

  // ---- set up with the content
  engine::Ref<engine::GameObject> BackButton;
  float backButtonDisplacement = 0;
  engine::Ref<engine::GameObject> BackgroundContainer;
  float maxBg = 0;
  float minBg = 0;
  engine::Ref<engine::GameObject> FadeInScene;
  engine::Ref<engine::UIText> StarCounterDisplay;
  engine::Ref<engine::GameObject> ConfirmPlayMenu;
  engine::Ref<engine::GameObject> ConfirmPlayPopup;
  engine::Ref<engine::UIText> LevelText;
  engine::Ref<engine::UIText> HighScoreText;
  engine::Ref<engine::UIText> GoalText;  // what the level asks: squirrels to save, shots to do it in
  // The goal line of the dialog for `level`, from the rule tables; empty when they do not know it.
  static std::string GoalLine(int level);
  engine::Ref<engine::GameObject> HighestStars[3];
  engine::Ref<engine::GameObject> SquirrelIcon;
  engine::Ref<engine::GameObject> LoadingCanvas;
  engine::Ref<engine::UIImage> LoadingBar;
  engine::Ref<engine::GameObject> Loading;
  engine::Ref<engine::GameObject> MapCanvas;
  engine::Ref<engine::UIButton> PlayButton;
  engine::Ref<engine::UIFocusRing> focusRing;  // set up (optional)

  // ---- per-visit state
  bool FinishedMoveSquirrelIcon = true;
  bool FinishedPositioning = false;
  engine::Vec3 MouseLastPosition;
  float CamStartPosY = 0;
  float MouseStartPosY = 0;
  float velocity = 0;
  bool isSwiping = false;

  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- operations of the screen's controls
  void PlayGame();
  void ClosePlayDialog();
  void BackToHomeScene();

  // The map's scale across for a screen of width x height pixels.
  static float MapScaleFor(float width, float height);
  // The view's y, and placing it there (the scroll step: view, back button, background).
  float viewY() const;
  void ScrollTo(float y);
  // Scrolls (within the map's range) just enough that a button at world height `y` stands
  // inside the view with a margin; ends any drift.
  void KeepInView(float y);
  bool loading() const;
  bool dialogShown() const;

  // The pointer's handlers (positions in screen pixels, y up).
  void TouchBegan(engine::Vec2 p);
  void TouchMoved(engine::Vec2 p);
  void TouchEnded();
  void UpdateCamMovement();

 private:
  bool LoadingGate();
  void PlaceView();
  void FollowIcon();
  void OpenQueuedDialog();
  void HandleInput();
  void HandleDesktopScrolling();
  engine::Task Showad();
  engine::Task MovingIcon();
  engine::Task PlaySequence();
  float ScreenHeight() const;
  engine::Vec2 PointerUp(engine::Vec2 pixel) const;
};
