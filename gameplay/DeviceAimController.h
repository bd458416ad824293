// SPDX-License-Identifier: MIT
#pragma once
// Keys and game pads on the game screen.
//
// In play: Left/Right or A/D (and the pad's d-pad) turn the aim while held — one small step
// at the press, then a turn that speeds up the longer the key is held; with Shift the steps
// and the turn are fine. The pad's left stick points the aim where it points. Space or Enter
// (the pad's A) fire; Tab or S (the pad's X) swap the loaded and waiting bubbles. A fire
// pressed while the next bubble is still hopping onto the launcher goes off when it lands.
// At any time on the screen: P (the pad's Start) pauses and resumes, M switches the sound.
//
// Everything goes through the controller's own aiming path (AimAlong, ShootAlong,
// SwapBubbles) within the aiming limits the pointer keeps to (AimLimits). The guide stays
// shown while the player aims by keys or pad, until the pointer is used again.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/AimLimits.h"

class GameplayController;

class DeviceAimController : public engine::Component {
 public:
  // Degrees per step and per second.
  static constexpr float kStep = 1.f;
  static constexpr float kFineStep = 0.25f;
  static constexpr float kHoldDelay = 0.15f;  // a held key starts turning after this long
  // A held key turns slowly for a while, so a short hold places the aim precisely, and only
  // then speeds up: about 10 degrees in the first second, the whole sweep in about two.
  static constexpr float kStartRate = 10.f;
  static constexpr float kSlowSeconds = 0.85f;  // after the hold delay, before it speeds up
  static constexpr float kTopRate = 120.f;
  static constexpr float kAcceleration = 150.f;  // per second, per second
  static constexpr float kFineRate = 6.f;
  // The stick aims when pushed this far from its rest.
  static constexpr float kStickDeadZone = 0.35f;
  // A fire press waits this long for the next bubble.
  static constexpr float kFireBuffer = 0.4f;

  engine::Ref<GameplayController> gameplay;  // set up

  void Update() override;  // pause and mute, in any state of the game
  // In play, called by the controller after its pointer input and before its guide update.
  void UpdateAim();

  // The player aims by keys or pad (the guide is up for them).
  bool aiming() const { return aiming_; }
  // The angles every device aims within (AimLimits).
  float minDegrees() const { return AimLimits::kMinDegrees; }
  float maxDegrees() const { return AimLimits::kMaxDegrees; }

 private:
  void Turn(int direction, bool fine, float dt);

  bool aiming_ = false;
  int heldDirection_ = 0;
  float heldFor_ = 0;
  float fireWaiting_ = -1;  // seconds a buffered fire has waited; negative: none
};
