// SPDX-License-Identifier: MIT
#pragma once
// How a fired bubble moves and where it comes to rest, written once for the game and for
// anything that predicts a shot (the auto-player): the fire angle -> velocity, the flight step
// with its wall bounce, the test that hands a flying bubble to the board, the meeting square
// and the back-up to a free cell. Plain functions over positions; no engine objects.
//
// Positions are world positions unless a name says otherwise; velocities are world units per
// frame (the game runs at a fixed 60 Hz).
#include <cmath>
#include <cstddef>
#include <deque>
#include <optional>
#include <set>
#include <utility>

#include "board/BoardGrid.h"
#include "board/PlayArea.h"
#include "engine/core/Math.h"

namespace ShotPhysics {

// Where a centre stands against the play field (the motion check's answer).
enum Motion : int { kInField = 0, kBeyondLeft = 1, kBeyondRight = 2, kAboveTop = 3, kBelowBottom = 4 };

// The motion code at `p`: above the top and below the bottom are tested before the sides.
inline int MotionAt(engine::Vec3 p) {
  if (p.y > PlayArea::TopWall - PlayArea::WallMargin) return kAboveTop;
  if (p.y < PlayArea::BotWall + PlayArea::WallMargin) return kBelowBottom;
  if (p.x < PlayArea::LeftWall + PlayArea::WallMargin) return kBeyondLeft;
  if (p.x > PlayArea::RightWall - PlayArea::WallMargin) return kBeyondRight;
  return kInField;
}

// The velocity of a shot fired `degrees` from the x axis (90: straight up); its speed is
// 1 / speedDiv world units per frame.
inline engine::Vec2 FireVelocity(float degrees, int speedDiv) {
  const float a = (90.f - degrees) * 3.1415927f / 180.f;
  const float div = static_cast<float>(speedDiv);
  return {std::sin(a) / div, std::cos(a) / div};
}

// One frame of flight: the x step, then `check(p)` (a motion code for the bubble put at p);
// beyond a side wall the bubble is set on the wall's margin and its x velocity mirrored.
// Then the y step and `check(p)` again, whose code is returned (kBelowBottom: the bubble has
// left the field). `check` is called with every new p as an lvalue; it may put the bubble's
// object there and read the object's position back into p.
template <class Check>
int FlightStep(engine::Vec3& p, engine::Vec2& v, Check&& check) {
  p.x += v.x;
  const int side = check(p);
  if (side == kBeyondLeft || side == kBeyondRight) {
    v.x = -v.x;
    p.x = side == kBeyondLeft ? PlayArea::LeftWall + PlayArea::WallMargin : PlayArea::RightWall - PlayArea::WallMargin;
  }
  p.y += v.y;
  return check(p);
}

// A board bubble centred at `bubble` meets a flying one centred at `shot` inside this square.
inline bool Meets(engine::Vec3 bubble, engine::Vec3 shot) {
  return std::fabs(bubble.y - shot.y) < Bubble::BUBBLE_COLLIDE_RADIUS &&
         std::fabs(bubble.x - shot.x) < Bubble::BUBBLE_COLLIDE_RADIUS;
}

// Only a bubble on the rim of the mass can be met: one linked on all six sides cannot.
constexpr bool CanBeMet(std::size_t links) { return links <= 5; }

// The endless board's test of a flying bubble each frame (it has no ceiling): more than a
// pitch under the lowest bubble it flies on; meeting the mass (`meets(p)`) it is taken.
template <class Meets>
bool MeetsMass(engine::Vec3 p, float lowestBubblePos, Meets&& meets) {
  if (p.y < lowestBubblePos - BoardGrid::R) return false;
  return meets(p);
}

// The puzzle board's test: as MeetsMass, and also taken above the board's top row (world y
// `boardY`).
template <class Meets>
bool ReachesMass(engine::Vec3 p, float boardY, float lowestBubblePos, Meets&& meets) {
  if (p.y < lowestBubblePos - BoardGrid::R) return false;
  return p.y > boardY || meets(p);
}

// Backing up a tenth of a frame's flight at a time, this many steps cover far more than any
// flight path.
constexpr int kMaxBackingSteps = 20000;

// One step of the back-up along -step, mirrored at the side walls' margins.
inline void BackUpStep(engine::Vec3& p, engine::Vec3& step) {
  p = p - step;
  if (p.x <= PlayArea::LeftWall + PlayArea::WallMargin) {
    p.x = PlayArea::LeftWall + PlayArea::WallMargin;
    step.x = -step.x;
  } else if (p.x >= PlayArea::RightWall - PlayArea::WallMargin) {
    p.x = PlayArea::RightWall - PlayArea::WallMargin;
    step.x = -step.x;
  }
}

struct Landing {
  BoardGrid::Cell cell;
  bool backedUp = true;  // false: no free cell on the path back; the nearest free cell was taken
};

// Where a bubble that met the mass at world `p` with velocity `v` comes to rest: the cell
// under it if free, else backing up along its flight until it is over a free cell; a bubble
// without a path (no velocity, or none found) takes the nearest free cell through the
// neighbour cells, breadth first. `origin` is the board object's world position, `taken(x, y)`
// whether a board bubble is on that cell.
template <class Taken>
Landing LandingCell(engine::Vec3 p, engine::Vec2 v, engine::Vec3 origin, bool isStartWithLeft, Taken&& taken) {
  engine::Vec3 step{v.x / 10.f, v.y / 10.f, 0.f};
  const bool canBack = step.x != 0 || step.y != 0;
  for (int i = 0; i < kMaxBackingSteps; ++i) {
    const BoardGrid::Cell cell = BoardGrid::CellAt(p - origin, isStartWithLeft);
    if (!taken(cell.x, cell.y)) return {cell, true};
    if (!canBack) break;
    BackUpStep(p, step);
  }
  const BoardGrid::Cell start = BoardGrid::CellAt(p - origin, isStartWithLeft);
  std::deque<BoardGrid::Cell> open{start};
  std::set<std::pair<int, int>> seen{{start.x, start.y}};
  while (!open.empty()) {
    const BoardGrid::Cell c = open.front();
    open.pop_front();
    if (!taken(c.x, c.y)) return {c, false};
    for (const BoardGrid::Cell& n : BoardGrid::Neighbours(c.x, c.y, isStartWithLeft))
      if (seen.insert({n.x, n.y}).second) open.push_back(n);
  }
  return {start, false};  // unreachable: a board holds finitely many bubbles
}

}  // namespace ShotPhysics
