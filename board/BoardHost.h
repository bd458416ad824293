// SPDX-License-Identifier: MIT
#pragma once
// What a board asks of the screen it is played on, and what it reports to it. The game
// controller is the host of both boards (puzzle and endless); a board and its bubbles find it
// with Find() and know it only through this interface.
//
// Every call comes on the main thread from a board's per-frame step, its processing pass or a
// bubble's leaving sequence. A bubble's leaving sequences run on the host (StartSequence, tied
// to the bubble), so that a tween started on the bubble later cannot cut them short.
#include <vector>

#include "data/GlobalData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Bubble;

class BoardHost : public engine::Component {
 public:
  // The active host on the screen, or null.
  static BoardHost* Find();

  // ---- what a board reads
  // Play is live (the opening is over and the game has not ended): a board steps its rules
  // and takes flying bubbles only then.
  virtual bool IsPlaying() const = 0;
  // The pause menu is open or the game rests between endless stages. The puzzle board plays
  // on through a pause; the endless board's mass and danger timer stop.
  virtual bool IsPaused() const = 0;
  // Endless play: the score has reached the current stage's target.
  virtual bool StageTargetReached() const = 0;
  // The running count of bursting shots in a row.
  virtual int GetComboCount() const = 0;
  // The player can still fire: a bubble is loaded or waiting (or in flight: the board adds
  // its own flight to the answer, so a host need not know it).
  virtual bool HasAnyChance() const = 0;
  // The mode of the game on this screen: a bubble shot up after a won game flies by it.
  virtual GlobalData::GameMode PlayMode() const = 0;

  // ---- reports of a landing and of the processing pass
  // A bubble the board was fired with met the mass and left the flight for the board (it is
  // about to take its cell).
  virtual void BubbleLanded(Bubble* b) = 0;
  // A landing bubble touched the mass (right after BubbleLanded): the host plays the touch.
  virtual void PlayTouchSound() = 0;
  virtual void SetComboCount(int count) = 0;
  // Pays a combo (drop false: by the combo count) or a fall of `size` bubbles (drop true).
  virtual void GiveComboReward(bool drop, int size) = 0;
  // A bubble bursts / falls; the host starts its leaving sequence. Each bubble once.
  virtual void AddBubbleToKillList(Bubble* b) = 0;
  virtual void AddBubbleToDropList(Bubble* b) = 0;
  // A ring squirrel left the board (burst or fell) and counts as freed.
  virtual void IncreaseSquirrel() = 0;
  // A processing pass that burst something has ended: the queue may need new colours.
  virtual void BoardPassEnded() = 0;
  // The board has moved: whatever is drawn against it (the aiming guide) needs redrawing.
  virtual void BoardMoved() = 0;
  // The board is empty / bubbles are left and nothing can be fired any more.
  virtual void AnnounceVictory() = 0;
  virtual void AnnounceDefeated() = 0;

  // ---- reports of a bubble's leaving sequences
  virtual void GiveBubblePoint(int points) = 0;
  // A blank bubble burst: the player loses a shot.
  virtual void ReduceShootTrigger() = 0;
  // A ring squirrel's face sets out from world position `at`.
  virtual void CreateSquirrelFace(engine::Vec3 at) = 0;
};
