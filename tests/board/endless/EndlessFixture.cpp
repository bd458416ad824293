// SPDX-License-Identifier: MIT
#include "tests/board/endless/EndlessFixture.h"

#include <algorithm>
#include <limits>

#include "board/BoardGrid.h"
#include "engine/core/Engine.h"

namespace endlesstest {

// Puts the endless board into chosen states by hand, so a test needs neither the opening nor real
// shots. OpenEndless comes first, as it finds the board that the other board helpers work through;
// opening again replaces it. Height is set by moving the whole board, so bubbles keep their cells
// and local offsets.
void EndlessTest::OpenEndless(bool load) {
  OpenScreen(1, GlobalData::ENDLESS_MODE);
  endless = dynamic_cast<BubbleBoardEndless*>(controller->_bubbleBoard.get());
  ASSERT_NE(endless, nullptr);
  // With `load` false this takes no step, leaving the rows to the test. The cap of 60 frames turns
  // a board that never loads into a failure below, not a hang.
  for (int i = 0; load && i < 60 && !endless->didFinishLoading; ++i) Step();
  if (load) { ASSERT_TRUE(endless->didFinishLoading); }
}

void EndlessTest::Live() {
  controller->allLoadingDone = true;
  controller->startGamePhase1Ended = true;
  controller->gameStarted = true;
}

float EndlessTest::BoardY() const { return endless->gameObject()->position().y; }

float EndlessTest::LowestLocalY() const {
  float lowest = std::numeric_limits<float>::max();
  for (const auto& b : endless->_bubbleList)
    if (b) lowest = std::min(lowest, b->gameObject()->localPosition.y);
  return lowest;
}

void EndlessTest::PlaceLowestAt(float y) {
  engine::Vec3 p = endless->gameObject()->position();
  // World y is board y plus local y: a lowest local y of 3.0 and a wanted -1.01 put the board at
  // -4.01. The board needs at least one bubble, since an empty one yields the largest float.
  p.y = y - LowestLocalY();
  endless->gameObject()->SetPosition(p);
}

void EndlessTest::ClearBoard(int topRow) {
  for (const auto& b : endless->_bubbleList)
    if (b) engine::Destroy(b->gameObject());
  endless->_bubbleList.clear();
  // Rows count from 0, so a top row of 9 means a count of 10.
  endless->_currentRowCount = topRow + 1;
}

Bubble* EndlessTest::Put(int x, int y, int id) { return endless->CreateBubbleAt(x, y, id); }

Bubble* EndlessTest::Land(int id, int x, int y) {
  const engine::Vec3 at = endless->gameObject()->position() + BoardGrid::CellOffset(x, y, false);
  Bubble* b = MakeBubble(id, at);
  b->isMoving = true;
  b->velocity = {0, 1.f / 7};
  endless->AddFlyingBubble(b);
  return b;
}

void EndlessTest::RemoveRow(int y) {
  std::erase_if(endless->_bubbleList, [y](const engine::Ref<Bubble>& b) {
    if (!b || b->_positionY != y) return false;
    b->DisconnectBubble(true);
    engine::Destroy(b->gameObject());
    return true;
  });
}

int EndlessTest::CountInRow(int y) const {
  return static_cast<int>(std::count_if(endless->_bubbleList.begin(), endless->_bubbleList.end(),
                                        [y](const engine::Ref<Bubble>& b) { return b && b->_positionY == y; }));
}

int EndlessTest::LiveCount() const {
  return static_cast<int>(std::count_if(endless->_bubbleList.begin(), endless->_bubbleList.end(),
                                        [](const engine::Ref<Bubble>& b) { return b != nullptr; }));
}

}  // namespace endlesstest
