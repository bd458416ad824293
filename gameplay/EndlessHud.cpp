// SPDX-License-Identifier: MIT
#include "gameplay/EndlessHud.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioHelper.h"
#include "board/endless/BubbleBoardEndless.h"
#include "data/GlobalData.h"
#include "engine/anim/Animator.h"
#include "engine/render/UIText.h"
#include "gameplay/GameplayController.h"

int EndlessHud::SecondsShown(float dangerTimer) {
  // Rounds up, so 9.2 shows 10 and 0.4 shows 1; a timer at or below zero still shows 1.
  return std::clamp(static_cast<int>(std::ceil(dangerTimer)), 1, static_cast<int>(BubbleBoardEndless::DANGER_TIME));
}

std::string EndlessHud::StageText(int stage, int target) {
  return "STAGE " + std::to_string(stage) + "   TARGET " + std::to_string(target);
}

void EndlessHud::Update() {
  if (!controller_) controller_ = GameplayController::Find();
  GameplayController* gc = controller_.get();
  if (!gc) return;

  if (txtStageTarget) {
    const std::string text = StageText(GlobalData::GetCurrentLevel(), gc->scoring.EndlessTargetScore);
    if (txtStageTarget->text != text) txtStageTarget->text = text;
  }

  // Null for any other kind of board, which is then treated as one without a warning.
  auto* board = dynamic_cast<BubbleBoardEndless*>(gc->_bubbleBoard.get());
  const bool live = gc->gameStarted && !gc->gameEnded && !gc->gamePaused;
  if (!board || !board->onWarning) {
    // This spell of danger is over: the next one starts counting afresh.
    shownSeconds_ = -1;
    Show(false);
    return;
  }
  Show(live);
  // shownSeconds_ is kept while play is not live, so resuming within the same second does not
  // sound its tick again.
  if (!live) return;
  const int seconds = SecondsShown(board->dangerTimer);
  // Update runs every frame; this lets the text and the tick through only when the whole second
  // changes.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (txtCountdown) txtCountdown->text = std::to_string(seconds);
  if (sfxDangerTick) AudioHelper::CreatePlayAudioObject(sfxDangerTick, 1.f);
}

void EndlessHud::Show(bool on) {
  // Acts only on a change, since Update calls this every frame and would otherwise keep restarting
  // the animations.
  if (on == showing_) return;
  showing_ = on;
  if (Warning) Warning->SetActive(on);
  if (WarningPulse) {
    if (on) {
      WarningPulse->SetEnabled(true);
      WarningPulse->Play("Pulse");
    } else {
      WarningPulse->Stop();
    }
  }
  if (DangerLine) {
    DangerLine->SetEnabled(true);
    DangerLine->Play(on ? "Warning" : "Calm");
  }
}
