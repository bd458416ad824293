// SPDX-License-Identifier: MIT
#include "menus/LevelSelectController.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "audio/MusicHandover.h"
#include "data/GlobalData.h"
#include "data/SavedRecords.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/UIButton.h"
#include "engine/render/UIFocusRing.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "menus/BranchPairSetup.h"
#include "menus/MapVisit.h"
#include "menus/MovingQueue.h"
#include "menus/SelectLevel.h"
#include "services/SdkManager.h"

namespace {

// Runs the level map: its scrolling view, the icon's glide to a newly unlocked level and the play
// dialog. Awake takes the note left for this visit; Update then holds everything back until
// loading ends, after which it places the view, opens a queued dialog and, with no dialog up,
// handles input. The view's height is the y of the controller's own object, and ScrollTo moves the
// back button and background along with it. MovingIcon runs beside Update and reports through
// FinishedMoveSquirrelIcon, which both PlaceView and the dialog wait for.
constexpr float kLoadingStep = 0.01f;
constexpr float kIconGlideSeconds = 1.f;
constexpr float kIconArrivedSeconds = 1.1f;
constexpr float kPlayDelaySeconds = 1.f;

void Show(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

// The player may have been switched off at the end of an earlier clip, as DisableAnimator does, so
// it is enabled before the state is played.
void PlayState(engine::GameObject* obj, const char* state) {
  if (!obj) return;
  if (auto* anim = obj->GetComponent<engine::Animator>()) {
    anim->SetEnabled(true);
    anim->Play(state);
  }
}

void SetWorldY(engine::GameObject& obj, float y) {
  engine::Vec3 p = obj.position();
  p.y = y;
  obj.SetPosition(p);
}

}  // namespace

// ---------------------------------------------------------------- class-wide

void LevelSelectController::ShowPlayDialog(int level) {
  // This only queues the dialog. Stars and score are read now, and OpenQueuedDialog shows them
  // once the map is ready.
  needShowPlayDialog = true;
  // A level below 1 has no button, no table and no game: it opens level 1's dialog.
  QueuedLevel = std::clamp(level, 1, BranchPairSetup::MAXLEVEL);
  QueuedStar = SavedRecords::LevelStars(QueuedLevel);
  QueuedHighScore = SavedRecords::LevelHighScore(QueuedLevel);
}

std::int64_t LevelSelectController::StarCounter() { return SavedRecords::StarTotal(); }

float LevelSelectController::MapScaleFor(float width, float height) {
  // A straight line that falls as the screen gets taller: a height/width of 1.333 gives 1.3, and
  // 1.779 gives 1.3 - 0.3 = 1.0. The width must not be 0.
  return ((height / width) - 1.333f) / (-0.4460001f) * 0.3f + 1.3f;
}

// ---------------------------------------------------------------- lifecycle

void LevelSelectController::Awake() {
  if (MapCanvas) {
    const engine::Rect& view = gameObject()->engine().screen().viewport;
    MapCanvas->localScale = {MapScaleFor(view.w, view.h), 1, 1};
  }
  FinishedPositioning = false;
  // What the game screen left for this visit; the dialog it asked for opens after the glide.
  const MapVisit visit = MapVisit::Take(gameObject()->engine());
  NewUnlockedLevel = visit.NewUnlockedLevel;
  // -1 means nothing was unlocked; then no glide starts and PlaceView puts the icon down directly.
  needUpdateMoveSquirrelIcon = visit.NewUnlockedLevel != -1;
  if (visit.dialogLevel > 0) ShowPlayDialog(visit.dialogLevel);
  MusicHandover::ToMenuMusic(*this);
}

void LevelSelectController::Start() { StartSequence(Showad()); }

engine::Task LevelSelectController::Showad() {
  if (SdkManager* sdk = SdkManager::instance()) sdk->ShowInterstitial();
  co_await engine::NextFrame();
}

bool LevelSelectController::loading() const {
  // Content without a bar loads as soon as its buttons are numbered.
  return !FinishedSetup || (LoadingBar && LoadingBar->fillAmount < 1.f);
}

bool LevelSelectController::dialogShown() const { return ConfirmPlayMenu && ConfirmPlayMenu->activeSelf(); }

void LevelSelectController::Update() {
  // Everything below waits for loading, the back key included.
  if (LoadingGate()) return;

  if (needPlayFadeIn) {
    Show(LoadingCanvas.get(), false);
    needPlayFadeIn = false;
    PlayState(FadeInScene.get(), "FadeIn");
  }
  if (needUpdateMoveSquirrelIcon) {
    needUpdateMoveSquirrelIcon = false;
    StartSequence(MovingIcon());
  }
  if (gameObject()->engine().input().BackKeyDown()) {
    if (dialogShown()) ClosePlayDialog();
    else BackToHomeScene();
  }
  if (!FinishedPositioning) PlaceView();
  if (needUpdateStarCounterDisplay) {
    if (StarCounterDisplay) StarCounterDisplay->text = fmt::format("{}/{}", StarCounter(), 3 * BranchPairSetup::MAXLEVEL);
    needUpdateStarCounterDisplay = false;
  }
  // Comes before the input step, so a dialog opened in this frame already keeps the map from
  // scrolling.
  OpenQueuedDialog();
  if (!dialogShown()) HandleInput();
}

bool LevelSelectController::LoadingGate() {
  if (!loading()) return false;
  if (LoadingBar) {
    // The cast keeps the division from truncating to 0. The bar chases this share by one
    // kLoadingStep a frame, so from empty it takes about 100 frames to fill even when every button
    // is numbered.
    const float target = static_cast<float>(BtnCounter) / BranchPairSetup::MAXLEVEL;
    if (LoadingBar->fillAmount < target) LoadingBar->fillAmount = std::min(1.f, LoadingBar->fillAmount + kLoadingStep);
  }
  return true;
}

// ---------------------------------------------------------------- view and icon

float LevelSelectController::viewY() const { return gameObject()->position().y; }

void LevelSelectController::ScrollTo(float y) {
  SetWorldY(*gameObject(), y);
  if (BackButton) SetWorldY(*BackButton, y + backButtonDisplacement);
  // The background gets an extra shift that grows with the way up the map: for a camera range of 0
  // to 10 and a background range of 4, y = 5 puts it at 5 + 0.5 * 4 = 7. Equal limits would divide
  // by zero.
  if (BackgroundContainer && maxCam != minCam)
    SetWorldY(*BackgroundContainer, y + (y - minCam) / (maxCam - minCam) * (maxBg - minBg));
}

// Scrolls no further than needed to bring y within reach of the view's centre: with a reach of 4
// and the view at 10, y = 13 changes nothing and y = 16 moves the view to 12.
void LevelSelectController::KeepInView(float y) {
  const engine::Camera* camera = engine::Camera::main();
  const float half = camera ? camera->orthographicSize : 5.f;
  // A negative reach would let both tests below hold at once, hence the floor of 0.
  const float reach = std::max(0.f, half - kKeepInViewMargin);
  const float view = viewY();
  float to = view;
  if (y > view + reach) to = y - reach;
  if (y < view - reach) to = y + reach;
  if (to == view) return;
  // Drift left from a fling would otherwise carry the view away again on the next frames.
  velocity = 0;
  ScrollTo(std::clamp(to, minCam, maxCam));
}

void LevelSelectController::FollowIcon() {
  if (!SquirrelIcon) return;
  // The icon may stand beyond the ends of the camera's range; the view stops at the limit.
  const float y = std::clamp(SquirrelIcon->position().y, minCam, maxCam);
  SetWorldY(*gameObject(), y);
  if (BackButton) SetWorldY(*BackButton, y + backButtonDisplacement);
}

void LevelSelectController::PlaceView() {
  if (NewUnlockedLevel == -1) {
    engine::Vec3 at = LastVisitLoc;
    // -1 means no visit is saved: the icon goes to the highest button, or to the origin when there
    // is none.
    if (SavedRecords::LastVisit() == -1) at = HighestButton ? HighestButton->position() : engine::Vec3{};
    if (SquirrelIcon) SquirrelIcon->SetPosition(at + engine::Vec3{0, ICON_OFFSET, 0});
    FollowIcon();
    FinishedPositioning = true;
    return;
  }
  FollowIcon();
  // While the glide runs this stays false, so Update calls again each frame and the view follows
  // the icon. The first call after arrival settles the view and records the new level as the last
  // visit.
  FinishedPositioning = FinishedMoveSquirrelIcon;
  if (FinishedPositioning) {
    NewUnlockedLevel = -1;
    if (NewButton)
      if (const auto* button = NewButton->GetComponent<SelectLevel>()) SavedRecords::NoteLastVisit(button->ID);
  }
}

engine::Task LevelSelectController::MovingIcon() {
  engine::Ref<engine::GameObject> icon = SquirrelIcon;
  if (!icon || !LastButton || !NewButton) {
    // No pair of buttons to glide between (an unlock note for a level the map has no button
    // for): place the icon the usual way rather than leave it off the path.
    NewUnlockedLevel = -1;
    co_return;
  }
  const engine::Vec3 lift{0, ICON_OFFSET, 0};
  icon->SetPosition(LastButton->position() + lift);
  // Holds back both the end of positioning and the queued dialog until the wait below is over.
  FinishedMoveSquirrelIcon = false;
  if (auto* mover = icon->GetComponent<MovingQueue>())
    mover->moveTo(NewButton->position() + lift, kIconGlideSeconds, {0, 0, 0});
  // Arrival is judged by time, not by asking the mover: 1.1 s against a glide of 1 s leaves 0.1 s
  // to spare. A longer glide needs a longer wait.
  co_await engine::Wait(kIconArrivedSeconds);
  FinishedMoveSquirrelIcon = true;
}

// ---------------------------------------------------------------- play dialog

void LevelSelectController::OpenQueuedDialog() {
  if (!needShowPlayDialog || !FinishedSetup || !FinishedMoveSquirrelIcon) return;
  // Cleared before anything is shown, so one request opens the dialog once and closing it does not
  // bring it back.
  needShowPlayDialog = false;
  if (LevelText) LevelText->text = fmt::format("{:02d}", QueuedLevel);
  if (HighScoreText) HighScoreText->text = std::to_string(QueuedHighScore);
  if (GoalText) GoalText->text = GoalLine(QueuedLevel);
  for (int i = 0; i < 3; ++i) Show(HighestStars[i].get(), i < QueuedStar);
  if (!ConfirmPlayMenu) return;
  Show(ConfirmPlayMenu.get(), true);
  // A dialog of the world opens where the view is; one of the screen's UI is there already.
  if (!ConfirmPlayMenu->GetComponent<engine::UIRect>()) SetWorldY(*ConfirmPlayMenu, viewY());
  PlayState(ConfirmPlayPopup.get(), "CanvasScaleUp");
}

std::string LevelSelectController::GoalLine(int level) {
  GlobalData::LoadLevelData();  // at once when loaded; a map opened first loads them here
  const int squirrels = GlobalData::LevelSquirrels(level);
  const int shots = GlobalData::LevelShots(level);
  // A negative count from either lookup leaves the goal line blank instead of printing the number.
  if (squirrels < 0 || shots < 0) return {};
  return "Save " + std::to_string(squirrels) + (squirrels == 1 ? " squirrel" : " squirrels") + " in " +
         std::to_string(shots) + " shots";
}

void LevelSelectController::ClosePlayDialog() { Show(ConfirmPlayMenu.get(), false); }

void LevelSelectController::BackToHomeScene() { gameObject()->engine().LoadScene("HomeScene"); }

void LevelSelectController::PlayGame() {
  // Keeps a second press during the delay from starting another sequence.
  if (PlayButton) PlayButton->interactable = false;
  StartSequence(PlaySequence());
}

engine::Task LevelSelectController::PlaySequence() {
  Show(Loading.get(), true);
  co_await engine::Wait(kPlayDelaySeconds);
  // Mode and level are set before the scene is requested, so they are in place when the game
  // screen loads.
  GlobalData::gameMode = GlobalData::PUZZLE_MODE;
  GlobalData::SetCurrentLevel(QueuedLevel);
  gameObject()->engine().LoadScene("GameScene");
}

// ---------------------------------------------------------------- input

float LevelSelectController::ScreenHeight() const {
  const float h = gameObject()->engine().screen().viewport.h;
  // TouchMoved divides by this height, so an empty viewport must not yield 0.
  return h > 0 ? h : 1.f;
}

engine::Vec2 LevelSelectController::PointerUp(engine::Vec2 pixel) const {
  // The engine's pixels grow downwards; the map's swipe works with y growing upwards.
  const engine::Rect& view = gameObject()->engine().screen().viewport;
  // With a viewport starting at 20 and 900 high, a pixel at 120 becomes 20 + 900 - 120 = 800.
  return {pixel.x - view.x, view.y + view.h - pixel.y};
}

void LevelSelectController::HandleInput() {
  const engine::Input& input = gameObject()->engine().input();
  const engine::Vec2 pointer = PointerUp(input.mousePosition());
  const engine::Vec3 pointer3{pointer.x, pointer.y, 0};
  if (input.GetMouseButtonDown()) {
    TouchBegan(pointer);
    MouseLastPosition = pointer3;
  } else if (input.GetMouseButton()) {
    if (!(pointer3 == MouseLastPosition)) {
      TouchMoved(pointer);
      MouseLastPosition = pointer3;
    }
  } else if (input.GetMouseButtonUp()) {
    TouchEnded();
  } else {
    UpdateCamMovement();
    for (int i = 0; i < input.touchCount(); ++i) {
      const engine::Touch& t = input.GetTouch(i);
      if (t.phase == engine::TouchPhase::Stationary) continue;
      const engine::Vec2 p = PointerUp(t.position);
      if (t.phase == engine::TouchPhase::Began) TouchBegan(p);
      else if (t.phase == engine::TouchPhase::Moved) TouchMoved(p);
      else if (t.phase == engine::TouchPhase::Ended) TouchEnded();
      // One touch a frame is acted on, the first that is not stationary; further fingers are
      // ignored so that they cannot pull the view two ways.
      break;
    }
    HandleDesktopScrolling();
  }
}

void LevelSelectController::HandleDesktopScrolling() {
  // TouchMoved works from the swipe's starting height, so a scroll made during a swipe would be
  // lost at the next movement.
  if (isSwiping) return;
  const engine::Input& input = gameObject()->engine().input();
  float step = input.mouseWheel() * kWheelStep;
  // With the keys' focus ring on the map, Up and Down move it along the levels and the view
  // follows it; without one they scroll.
  const bool arrowsScroll = !focusRing;
  if (arrowsScroll && input.GetKeyDown(engine::Key::Up)) step += kKeyStep;
  if (arrowsScroll && input.GetKeyDown(engine::Key::Down)) step -= kKeyStep;
  if (input.GetKeyDown(engine::Key::PageUp)) step += kPageStep;
  if (input.GetKeyDown(engine::Key::PageDown)) step -= kPageStep;
  if (step == 0) return;
  velocity = 0;  // a deliberate scroll ends any drift
  ScrollTo(std::clamp(viewY() + step, minCam, maxCam));
}

void LevelSelectController::TouchBegan(engine::Vec2 p) {
  MouseStartPosY = p.y;
  CamStartPosY = viewY();
  isSwiping = true;
}

void LevelSelectController::TouchMoved(engine::Vec2 p) {
  // The minus sign makes the map follow the finger: dragging up by a quarter of the screen lowers
  // the view by a quarter of kDragUnitsPerScreen. Measuring from the start of the swipe keeps
  // rounding errors from adding up.
  const float y = CamStartPosY + (p.y - MouseStartPosY) / ScreenHeight() * (-kDragUnitsPerScreen);
  ScrollTo(std::clamp(y, minCam, maxCam));
}

void LevelSelectController::TouchEnded() {
  isSwiping = false;
  const float d = viewY() - CamStartPosY;
  // The distance is the view's, not the finger's, so pulling against the end of the map starts no
  // drift. The drift's speed is fixed; the swipe decides only its direction.
  if (std::fabs(d) > kFlingDistance) velocity = d > 0 ? kFlingVelocity : -kFlingVelocity;
  else velocity = 0;
}

void LevelSelectController::UpdateCamMovement() {
  if (isSwiping) return;
  // The decay is applied per call, not per second, and before the move, so a fling's first step is
  // already kFlingVelocity * kInertiaDecay.
  velocity *= kInertiaDecay;
  ScrollTo(std::clamp(viewY() + velocity, minCam, maxCam));
}
