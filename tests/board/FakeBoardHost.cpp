// SPDX-License-Identifier: MIT
#include "tests/board/FakeBoardHost.h"

#include <algorithm>

#include "board/Bubble.h"

namespace boardtest {

namespace {

// Writes the board's reports down as text and keeps the bubbles it hands over. The cell is read at
// the moment of the report, as in "1,0", so a line stays true if the bubble moves later.
std::string CellOf(const Bubble* b) { return std::to_string(b->_positionX) + "," + std::to_string(b->_positionY); }

}  // namespace

void FakeBoardHost::BubbleLanded(Bubble* b) {
  (void)b;
  log.emplace_back("landed");  // reported as the board takes it, before it has a cell
}

void FakeBoardHost::SetComboCount(int count) {
  // Stored as well as logged, so the board reads the new count back through GetComboCount.
  combo = count;
  log.emplace_back("combo " + std::to_string(count));
}

void FakeBoardHost::GiveComboReward(bool drop, int size) {
  // The size is written only for a fall.
  log.emplace_back(drop ? "fall " + std::to_string(size) : std::string("burst reward"));
}

void FakeBoardHost::AddBubbleToKillList(Bubble* b) {
  log.emplace_back("kill " + CellOf(b));
  kills.emplace_back(b);
}

void FakeBoardHost::AddBubbleToDropList(Bubble* b) {
  log.emplace_back("drop " + CellOf(b));
  drops.emplace_back(b);
}

void FakeBoardHost::IncreaseSquirrel() {
  ++squirrels;
  log.emplace_back("squirrel");
}

}  // namespace boardtest
