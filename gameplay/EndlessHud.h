// SPDX-License-Identifier: MIT
#pragma once
// What endless mode shows beyond the common head-up display: the stage and its target on the
// star bar, and the danger warning. While the endless board reports its mass below the danger
// line during play, the warning is up: the screen's edges and the danger line pulse red, the
// seconds left of the danger timer count down on screen and a tick sounds with each new
// second. It goes the moment the board clears its warning, and hides while play is not live
// (paused, between stages, after the end).
//
// One per endless game screen; the fields are set up by the screen's content, which makes it
// after the board so that it reads the board's state of the same frame. It only reads the
// controller and the board.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class AudioClip;
class UIText;
}  // namespace engine

class GameplayController;
class BubbleBoardEndless;

class EndlessHud : public engine::Component {
 public:
  // ---- set up
  engine::Ref<engine::GameObject> Warning;     // the warning's UI (edges and countdown); hidden
  engine::Ref<engine::Animator> WarningPulse;  // on Warning's parent: "Pulse", a one-second loop
  engine::Ref<engine::UIText> txtCountdown;    // whole seconds left
  engine::Ref<engine::Animator> DangerLine;    // on the danger line: states "Calm" and "Warning"
  engine::Ref<engine::UIText> txtStageTarget;  // over the star bar
  std::shared_ptr<engine::AudioClip> sfxDangerTick;

  void Update() override;

  // The warning is up.
  bool showing() const { return showing_; }
  // The whole seconds the countdown shows for a timer value: 10 down to 1.
  static int SecondsShown(float dangerTimer);
  // The text over the star bar for a stage and its target score.
  static std::string StageText(int stage, int target);

 private:
  void Show(bool on);

  engine::Ref<GameplayController> controller_;
  bool showing_ = false;
  int shownSeconds_ = -1;  // -1: no tick yet in this spell of danger
};
