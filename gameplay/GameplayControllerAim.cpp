// SPDX-License-Identifier: MIT
// The controller's aiming, firing and flight.
#include <algorithm>
#include <cmath>

#include "audio/AudioHelper.h"
#include "audio/BaseManager.h"
#include "board/Bubble.h"
#include "board/IBubbleBoard.h"
#include "board/ShotPhysics.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "gameplay/AimLimits.h"
#include "gameplay/ArrowController.h"
#include "gameplay/DeviceAimController.h"
#include "gameplay/GameplayController.h"

// Turns pointer and touch input into a clamped guide angle, and on release sends the loaded bubble
// to the board along that angle. A press in the aiming area opens a gesture by setting
// _usingArrow; moves turn the guide while it is open, and a release inside the area shoots.
// Handlers record visibility in _displayingArrow and a pending walk in needUpdateArrowPosition,
// which UpdateArrow applies to the guide, so it must run after input for a change to show in the
// same frame. Firing empties _loadedBubble, which makes ReadyToFire false until another bubble is
// loaded.
float GameplayController::AimAngle(engine::Vec3 p) const {
  const engine::Vec3 l = parts.LoadedPosition ? parts.LoadedPosition->position() : engine::Vec3{};
  // Zero degrees points right and 90 straight up: a point 2 right of and 2 above the launcher
  // gives 45 before the clamp.
  return AimLimits::Clamp(std::atan2(p.y - l.y, p.x - l.x) * engine::kRad2Deg);
}

void GameplayController::RotateGuide(float degrees) {
  // Without a guide aimDegrees keeps its old value; a shot still goes the right way because
  // FireLoadedBubble uses its own angle.
  if (!parts._shootArrow) return;
  engine::GameObject* guide = parts._shootArrow->gameObject();
  const engine::Vec3 e = guide->eulerAngles();
  guide->SetEulerAngles({e.x, e.y, degrees});
  aimDegrees = degrees;
}

// Opens no touch gesture, and takes degrees as given, without the clamp AimAngle applies.
void GameplayController::AimAlong(float degrees) {
  // The guide is walked again only when it turns or comes back into view.
  if (!_displayingArrow || degrees != aimDegrees) {
    RotateGuide(degrees);
    needUpdateArrowPosition = true;
  }
  _displayingArrow = true;
}

bool GameplayController::ReadyToFire() const {
  return IsPlaying() && !gamePaused && _loadedBubble && !_loadedBubble->isMoving;
}

// False means nothing was changed, so the caller may try again later.
bool GameplayController::ShootAlong(float degrees) {
  if (!ReadyToFire()) return false;
  FireLoadedBubble(degrees);
  return true;
}

// Drops the aim without a shot: a later release finds _usingArrow false and returns.
void GameplayController::ForgetGesture() {
  _usingArrow = false;
  _displayingArrow = false;
}

// ---------------------------------------------------------------- input

void GameplayController::UpdateTouchInput() {
  const engine::Input& input = engine::Engine::Current()->input();
  if (input.GetMouseButtonDown()) {
    const engine::Vec3 p = ScreenToWorld(input.mousePosition());
    TouchBegan(p);
    // Remembering the press keeps a held but still pointer from counting as a move.
    MouseLastPosition = p;
    return;
  }
  if (input.GetMouseButton()) {
    const engine::Vec3 p = ScreenToWorld(input.mousePosition());
    if (!(p == MouseLastPosition)) {
      TouchMoved(p);
      MouseLastPosition = p;
    }
    return;
  }
  if (input.GetMouseButtonUp()) {
    TouchEnded(ScreenToWorld(input.mousePosition()));
    return;
  }
  for (int i = 0; i < input.touchCount(); ++i) {
    const engine::Touch& touch = input.GetTouch(i);
    // A resting finger must not use up the single touch handled per call: if finger 0 rests and
    // finger 1 moves, finger 1 is the one handled.
    if (touch.phase == engine::TouchPhase::Stationary) continue;
    const engine::Vec3 p = ScreenToWorld(touch.position);
    switch (touch.phase) {
      case engine::TouchPhase::Began: TouchBegan(p); break;
      case engine::TouchPhase::Moved: TouchMoved(p); break;
      case engine::TouchPhase::Ended: TouchEnded(p); break;
      case engine::TouchPhase::Canceled: TouchCanceled(p); break;
      case engine::TouchPhase::Stationary: break;
    }
    return;
  }
}

void GameplayController::TouchBegan(engine::Vec3 p) {
  // The aiming area is tested first, so where the two areas overlap a press aims and does not
  // swap.
  if (IsInside(p, parts.touchableArea.get())) {
    _displayingArrow = true;
    RotateGuide(AimAngle(p));
    _usingArrow = true;
    if (parts._shootArrow) parts._shootArrow->UpdateArrow();
    needUpdateArrowPosition = true;
    return;
  }
  if (IsInside(p, parts.swapBubbleArea.get())) SwapBubbles();
}

void GameplayController::TouchMoved(engine::Vec3 p) {
  // A drag that began outside the aiming area never aims, even if it enters it later.
  if (!_usingArrow) return;
  if (IsInside(p, parts.touchableArea.get())) {
    _displayingArrow = true;
    RotateGuide(AimAngle(p));
    needUpdateArrowPosition = true;
  } else {
    // The guide hides, but the gesture goes on: coming back into the area shows it again.
    _displayingArrow = false;
  }
}

void GameplayController::TouchEnded(engine::Vec3 p) {
  _displayingArrow = false;
  // A release while the next bubble is still hopping onto the launcher keeps the gesture
  // open, so the next release decides.
  if (!_loadedBubble || _loadedBubble->isMoving || !_usingArrow) return;
  // Releasing outside the area closes the gesture without firing, which lets the player call off a
  // shot.
  if (IsInside(p, parts.touchableArea.get())) ShootBubble(p);
  _usingArrow = false;
}

void GameplayController::TouchCanceled(engine::Vec3 p) { (void)p; }

void GameplayController::UpdateArrow() {
  if (!parts._shootArrow) return;
  // While the guide is hidden the flag stays set, so the pending walk happens once it is shown
  // again.
  if (_displayingArrow && needUpdateArrowPosition) {
    needUpdateArrowPosition = false;
    parts._shootArrow->UpdateArrow();
  }
  engine::GameObject* guide = parts._shootArrow->gameObject();
  if (guide->activeSelf() != _displayingArrow) guide->SetActive(_displayingArrow);
}

// ---------------------------------------------------------------- firing and flight

void GameplayController::ShootBubble(engine::Vec3 pos) {
  if (!_loadedBubble) return;
  FireLoadedBubble(AimAngle(pos));
}

// Needs a loaded bubble; ShootAlong and ShootBubble check for one first.
void GameplayController::FireLoadedBubble(float theta) {
  RotateGuide(theta);
  Bubble* bubble = _loadedBubble.get();
  const engine::Vec2 velocity = ShotPhysics::FireVelocity(theta, _FlyingSpeedDiv);
  if (IBubbleBoard* board = _bubbleBoard.get()) board->Fire(bubble, velocity);
  // Cleared only after the board has been given the bubble, as the pointer above comes from this
  // reference.
  _loadedBubble = nullptr;
  ++shotsFired;

  PlayCharacterState("Player-Throw");
  if (BaseManager* sounds = BaseManager::GetInstance()) AudioHelper::CreatePlayAudioObject(sounds->sfxThrow, 1.f);
}

void GameplayController::UpdateFlyingBubbles() {
  if (IBubbleBoard* board = _bubbleBoard.get()) board->StepFlight();
}

const std::vector<engine::Ref<Bubble>>& GameplayController::FlyingBubbles() const {
  // Static, so the returned reference stays valid when there is no board.
  static const std::vector<engine::Ref<Bubble>> none;
  const IBubbleBoard* board = _bubbleBoard.get();
  return board ? board->FlyingBubbles() : none;
}
