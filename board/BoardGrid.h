// SPDX-License-Identifier: MIT
#pragma once
// The offset grid both boards hang their bubbles on. Rows of 11 cells ("full", not shifted)
// alternate with rows of 10 cells ("short", shifted right by half a pitch); row 0 is the top
// row of a level and rows below are negative. The pitch is Bubble::BUBBLE_RADIUS across and
// down. Offsets are relative to the board object, which is neither rotated nor scaled.
#include <array>
#include <cmath>

#include "board/Bubble.h"
#include "engine/core/Math.h"

namespace BoardGrid {

struct Cell {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const Cell&) const = default;
};

constexpr float R = Bubble::BUBBLE_RADIUS;
// Depth of a board bubble relative to the board object.
constexpr float kBubbleZ = -0.5f;

// Row y is a full row exactly when (y is even) equals isStartWithLeft; a negative row has the
// parity of its two's-complement value.
constexpr bool IsFullRow(int y, bool isStartWithLeft) { return ((y & 1) == 0) == isStartWithLeft; }

constexpr float RowShift(int y, bool isStartWithLeft) { return IsFullRow(y, isStartWithLeft) ? 0.f : R / 2; }

// Cell -> offset from the board object.
constexpr engine::Vec3 CellOffset(int x, int y, bool isStartWithLeft) {
  return {R * static_cast<float>(x) + RowShift(y, isStartWithLeft), R * static_cast<float>(y), kBubbleZ};
}

// Offset from the board object -> cell. Rounds to the nearest integer, exact halves to even.
inline Cell CellAt(engine::Vec3 offset, bool isStartWithLeft) {
  const int y = static_cast<int>(std::nearbyint(offset.y / R));
  const int x = static_cast<int>(std::nearbyint((offset.x - RowShift(y, isStartWithLeft)) / R));
  return {x, y};
}

// The six neighbour cells of (x, y), in link order: left, the two above, right, the two below.
constexpr std::array<Cell, 6> Neighbours(int x, int y, bool isStartWithLeft) {
  const int a = IsFullRow(y, isStartWithLeft) ? 1 : 0;
  return {{{x - 1, y}, {x - a, y + 1}, {x + 1 - a, y + 1}, {x + 1, y}, {x - a, y - 1}, {x + 1 - a, y - 1}}};
}

// The plain sum of column and row differences (pop delays measure with it).
constexpr int GridDistance(int ax, int ay, int bx, int by) {
  return (ax > bx ? ax - bx : bx - ax) + (ay > by ? ay - by : by - ay);
}

}  // namespace BoardGrid
