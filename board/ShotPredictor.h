// SPDX-License-Identifier: MIT
#pragma once
// A model of a shot: where a bubble fired at an angle lands on the board as it stands, and what
// that landing would burst and drop (the landing preview shows it, the auto-player chooses its
// aims with it). It runs the board's own shot physics and processing pass (board/ShotPhysics.h,
// board/RulePass.h) over a snapshot of the board, without touching the live board. What it cannot know is left out:
// the colour a changing bubble or a lonely wild bubble picks at random, and the general drop that the last squirrel
// needed sets off.
#include <vector>

#include "board/BoardGrid.h"
#include "engine/core/Math.h"

class IBubbleBoard;

struct SnapBubble {
  int x = 0, y = 0;
  int id = 0;       // decoded ID (1..10 colours, 13.. kinds)
  int special = 0;  // 1 ring squirrel, 3 blank, 4 frozen
  bool frozen = false;
  std::vector<int> links;  // indices of the linked board bubbles, in the bubble's link order
  int linkCount = 0;       // entries of the live link list (the meeting test counts them all)
};

struct BoardSnapshot {
  engine::Vec3 boardPosition;  // world position of row 0 / column 0's origin
  bool isStartWithLeft = true;
  std::vector<SnapBubble> bubbles;  // in board-list order
  float lowestBubblePos = 0;        // world y of the lowest bubble (or the board's y)
  int rootRow = 0;                  // bubbles in this row hold the mass (besides anchors)
  // The puzzle board takes a bubble above its top row; the endless board has no such ceiling
  // and takes one that reaches the field's top instead.
  bool hasCeiling = true;
  float driftPerFrame = 0;  // the board's vertical move each frame (the endless mass sinks)

  // The board `frames` frames later, as it drifts.
  void Advance(int frames) {
    boardPosition.y += driftPerFrame * static_cast<float>(frames);
    lowestBubblePos += driftPerFrame * static_cast<float>(frames);
  }
};

// The board as it stands now (a puzzle board at rest: not gliding, nothing in flight; an
// endless board moving as its move stands this frame).
BoardSnapshot SnapshotOf(IBubbleBoard& board);
// The same into `out`, keeping its storage (a view that snapshots every frame allocates
// nothing once warm).
void SnapshotInto(IBubbleBoard& board, BoardSnapshot& out);

struct ShotOutcome {
  bool lands = false;  // false: the bubble would leave the field at the bottom
  int cellX = 0, cellY = 0;
  engine::Vec2 landingPoint;
  int wallBounces = 0;
  int burst = 0;
  int dropped = 0;
  std::vector<BoardGrid::Cell> burstCells;    // in the order the board bursts them
  std::vector<BoardGrid::Cell> droppedCells;  // in board-list order
  int squirrels = 0;                          // ring squirrels burst or dropped
  int sameColourNeighbours = 0;
  float score = 0;
};

class ShotPredictor {
 public:
  ShotPredictor() = default;
  explicit ShotPredictor(BoardSnapshot snapshot);
  // The board the predictions run on (refill it in place with SnapshotInto).
  BoardSnapshot& snapshot() { return snap_; }

  // A bubble of `colourId` fired from `launcher` at `degrees` with the controller's speed
  // divisor, as the game flies it from the frame it is fired.
  ShotOutcome Predict(engine::Vec3 launcher, float degrees, int colourId, int speedDiv) const;
  // Only where the bubble comes to rest (no burst or fall evaluation): the flight and landing.
  ShotOutcome PredictLanding(engine::Vec3 launcher, float degrees, int speedDiv) const;
  // What a landing found by PredictLanding bursts and drops (fills the rest of `out`).
  void Evaluate(ShotOutcome& out, int colourId) const;

  engine::Vec2 CellToWorld(int x, int y) const;

 private:
  int Find(int x, int y) const;
  // A flying bubble at `p` meets a bubble of the board whose origin is at `origin`.
  bool Meets(engine::Vec3 p, engine::Vec3 origin) const;

  BoardSnapshot snap_;
};
