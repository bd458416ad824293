// SPDX-License-Identifier: MIT
#pragma once
// A board's host for tests that want the board alone: it answers the board's questions from
// fields a test sets and writes down every report, in order, as a short line ("combo 3",
// "kill 1,0", "fall 2", "pass ended", "victory", ...). It starts no sequence and keeps no
// score: what a board reports is what a test reads.
//
// BoardOnFakeHostTest opens a puzzle board under one, with no game screen around it. Made
// before the board, it is the host the board finds at its creation.
#include <string>
#include <vector>

#include "board/BoardHost.h"
#include "data/GlobalData.h"
#include "engine/core/Ref.h"

class Bubble;

namespace boardtest {

class FakeBoardHost : public BoardHost {
 public:
  // What the board reads.
  bool playing = true;
  bool paused = false;
  bool stageReached = false;
  int combo = 0;
  bool chance = true;  // HasAnyChance (the board adds its own flight)
  GlobalData::GameMode mode = GlobalData::PUZZLE_MODE;

  // What the board reported.
  std::vector<std::string> log;
  std::vector<engine::Ref<Bubble>> kills, drops;
  int squirrels = 0;
  int touchSounds = 0;  // PlayTouchSound calls (not in the log: every landing makes one)

  bool IsPlaying() const override { return playing; }
  bool IsPaused() const override { return paused; }
  bool StageTargetReached() const override { return stageReached; }
  int GetComboCount() const override { return combo; }
  bool HasAnyChance() const override { return chance; }
  GlobalData::GameMode PlayMode() const override { return mode; }

  void BubbleLanded(Bubble* b) override;
  void PlayTouchSound() override { ++touchSounds; }
  void SetComboCount(int count) override;
  void GiveComboReward(bool drop, int size) override;
  void AddBubbleToKillList(Bubble* b) override;
  void AddBubbleToDropList(Bubble* b) override;
  void IncreaseSquirrel() override;
  void BoardPassEnded() override { log.emplace_back("pass ended"); }
  void BoardMoved() override {}  // every gliding frame: too many to be worth a line
  void AnnounceVictory() override { log.emplace_back("victory"); }
  void AnnounceDefeated() override { log.emplace_back("defeat"); }
  void GiveBubblePoint(int points) override { log.emplace_back("points " + std::to_string(points)); }
  void ReduceShootTrigger() override { log.emplace_back("penalty"); }
  void CreateSquirrelFace(engine::Vec3) override { log.emplace_back("face"); }
};

}  // namespace boardtest
