#pragma once
// The auto-player's model of a shot: where a bubble fired at an angle lands on the board as it
// stands, and what that landing would burst and drop. It follows the game's own flight rules
// (a fixed step per frame, mirrored at the side walls, caught by the board's meeting test) but
// evaluates outcomes on a snapshot, without touching the live board.
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Math.h"

namespace tools {

struct SnapBubble {
  int x = 0, y = 0;
  int id = 0;       // decoded ID (1..10 colours, 13.. kinds)
  int special = 0;  // 1 ring squirrel, 3 blank, 4 frozen
  bool frozen = false;
};

struct BoardSnapshot {
  engine::Vec3 boardPosition;  // world position of row 0 / column 0's origin
  bool isStartWithLeft = true;
  std::vector<SnapBubble> bubbles;
  float lowestBubblePos = 0;  // world y of the lowest bubble (or the board's y)
};

struct ShotOutcome {
  bool lands = false;  // false: the bubble would leave the field at the bottom
  int cellX = 0, cellY = 0;
  engine::Vec2 landingPoint;
  int burst = 0;
  int dropped = 0;
  int squirrels = 0;  // ring squirrels burst or dropped
  int sameColourNeighbours = 0;
  float score = 0;
};

class ShotPredictor {
 public:
  // `meets` answers the board's meeting test at a world position (the live board's own).
  ShotPredictor(BoardSnapshot snapshot, std::function<bool(engine::Vec3)> meets);

  ShotOutcome Predict(engine::Vec3 launcher, float degrees, int colourId, int speedDiv) const;

  bool IsFullRow(int y) const;
  engine::Vec2 CellToWorld(int x, int y) const;
  void WorldToCell(engine::Vec2 world, int& x, int& y) const;

 private:
  int Find(int x, int y) const;
  void Evaluate(ShotOutcome& out, int colourId) const;

  BoardSnapshot snap_;
  std::function<bool(engine::Vec3)> meets_;
};

}  // namespace tools
