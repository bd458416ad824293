// SPDX-License-Identifier: MIT
#include "gameplay/DeviceAimController.h"

#include <algorithm>
#include <cmath>

#include "audio/CustomToggle.h"
#include "audio/GameAudioSetting.h"
#include "board/Bubble.h"
#include "data/SavedRecords.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"

namespace {

using engine::Key;
using engine::PadButton;

// True only in the frame a mouse press or a touch begins; a finger merely resting on the screen
// does not count.
bool PointerStarted(const engine::Input& in) {
  if (in.GetMouseButtonDown()) return true;
  for (int i = 0; i < in.touchCount(); ++i)
    if (in.GetTouch(i).phase == engine::TouchPhase::Began) return true;
  return false;
}

}  // namespace

void DeviceAimController::Update() {
  GameplayController* gc = gameplay.get();
  if (!gc) return;
  const engine::Input& in = gameObject()->engine().input();
  if (in.GetKeyDown(Key::M)) {
    const bool enabled = !SavedRecords::IsAudioEnabled();
    GameAudioSetting::SetAudioEnable(enabled);
    // The settings panel's switch, if it is up, shows the change.
    if (auto* setting = engine::FindObjectOfType<GameAudioSetting>(true); setting && setting->CustomSoundToggle)
      setting->CustomSoundToggle->ShowState(enabled);
  }
  // PauseGame toggles, so the same press also resumes; gamePaused is deliberately not tested here.
  if ((in.GetKeyDown(Key::P) || in.GetPadButtonDown(PadButton::Start)) && gc->gameStarted && !gc->gameEnded) {
    if (GameSceneController* controls = gc->gameSceneController.get()) controls->PauseGame();
  }
  // A pad pulled out mid-game pauses it, as the player cannot go on with it.
  if (in.padDisconnectedThisFrame() && aiming_ && gc->IsPlaying() && !gc->gamePaused) {
    // The test for gamePaused above matters because PauseGame is a toggle: without it, losing the
    // pad would resume a paused game.
    if (GameSceneController* controls = gc->gameSceneController.get()) controls->PauseGame();
  }
  if (gc->gamePaused || !gc->IsPlaying()) {
    // Forgetting both here means a fire buffered before a pause does not go off after it, and a
    // key still held on return counts as a new press.
    heldDirection_ = 0;
    fireWaiting_ = -1;
  }
}

void DeviceAimController::Turn(int direction, bool fine, float dt) {
  GameplayController& gc = *gameplay;
  float rate = 0;
  if (heldFor_ >= kHoldDelay) {
    // The rate stays at 10 degrees a second until the key has been held for 1 second (0.15 +
    // 0.85), then climbs by 150 each second: 85 at 1.5 seconds, and the cap of 120 from about
    // 1.73.
    const float t = std::max(0.f, heldFor_ - kHoldDelay - kSlowSeconds);
    rate = fine ? kFineRate : std::min(kTopRate, kStartRate + kAcceleration * t);
  }
  float step = rate * dt;
  // heldFor_ is 0 only when the direction has just changed, since UpdateAim adds the frame time
  // after calling Turn. That frame gives one fixed step whatever its length.
  if (heldFor_ == 0) step = fine ? kFineStep : kStep;  // the press itself
  gc.AimAlong(AimLimits::Clamp(gc.aimDegrees + static_cast<float>(direction) * step));
}

void DeviceAimController::UpdateAim() {
  GameplayController* gc = gameplay.get();
  if (!gc) return;
  const engine::Input& in = gameObject()->engine().input();
  const float dt = gameObject()->engine().deltaTime();

  // The pointer takes over: its own gesture shows and hides the guide from now on.
  if (PointerStarted(in) || gc->_usingArrow) {
    aiming_ = false;
    heldDirection_ = 0;
    fireWaiting_ = -1;
    return;
  }

  // Left turns the aim anticlockwise (a larger angle), right clockwise.
  const bool left = in.GetKey(Key::Left) || in.GetKey(Key::A) || in.GetPadButton(PadButton::DpadLeft);
  const bool right = in.GetKey(Key::Right) || in.GetKey(Key::D) || in.GetPadButton(PadButton::DpadRight);
  // Both directions held together cancel out.
  const int direction = left == right ? 0 : (left ? 1 : -1);
  const bool fine = in.GetKey(Key::Shift);
  if (direction != heldDirection_) {
    heldDirection_ = direction;
    heldFor_ = 0;
  }
  if (direction != 0) {
    if (!aiming_) gc->aimDegrees = AimLimits::Clamp(gc->aimDegrees);
    aiming_ = true;
    Turn(direction, fine, dt);
    heldFor_ += dt;
  }

  const engine::Vec2 stick = in.padStick();
  if (std::hypot(stick.x, stick.y) >= kStickDeadZone) {
    aiming_ = true;
    // Pointed below the launcher's line the aim rests at the nearer limit.
    float degrees = std::atan2(stick.y, stick.x) * engine::kRad2Deg;
    // atan2 gives -180 to 180. Down and to the left, -135 becomes 225 and is held at 171; down and
    // to the right, -45 stays as it is and is held at 9.
    if (degrees < -90.f) degrees += 360.f;
    gc->AimAlong(AimLimits::Clamp(degrees));
  }

  if (in.GetKeyDown(Key::Tab) || in.GetKeyDown(Key::S) || in.GetPadButtonDown(PadButton::X)) gc->SwapBubbles();

  if (in.GetKeyDown(Key::Space) || in.GetKeyDown(Key::Enter) || in.GetPadButtonDown(PadButton::A)) {
    // Fire can be the first key used, so the angle left from before is brought within the limits
    // before the shot takes it.
    if (!aiming_) gc->aimDegrees = AimLimits::Clamp(gc->aimDegrees);
    aiming_ = true;
    fireWaiting_ = 0;
  }
  if (aiming_) gc->AimAlong(gc->aimDegrees);
  // Tried in the same frame as the press, then again each frame until a shot is accepted or more
  // than 0.4 seconds have built up. Another press restarts the wait.
  if (fireWaiting_ >= 0) {
    if (gc->ShootAlong(gc->aimDegrees)) {
      fireWaiting_ = -1;
    } else {
      fireWaiting_ += dt;
      if (fireWaiting_ > kFireBuffer) fireWaiting_ = -1;
    }
  }
}
