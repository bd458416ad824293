// SPDX-License-Identifier: MIT
#pragma once
// The endless game screen for the endless board and display tests: the game's own screen in
// endless mode over the game-screen fixture's rule tables (combo k pays 100 k), the board
// loaded, play made live without the opening, and a few ways to set the mass up.
#include <vector>

#include "board/endless/BubbleBoardEndless.h"
#include "tests/gameplay/GameScreenFixture.h"

namespace endlesstest {

class EndlessTest : public gameplaytest::GameScreenTest {
 protected:
  // Opens the endless screen; with `load`, steps until the starting rows are made.
  void OpenEndless(bool load = true);
  // Play live at once (no opening, no queue yet).
  void Live();
  // Moves the board so that its lowest bubble sits at world y `y`.
  void PlaceLowestAt(float y);
  // Takes every bubble off the board (destroyed at once) and names `topRow` the top row.
  void ClearBoard(int topRow);
  // A bubble of `id` on cell (x, y), as row creation would make it.
  Bubble* Put(int x, int y, int id);
  // Lands a bubble of `id` on the free cell (x, y), as the hand-off would.
  Bubble* Land(int id, int x, int y);
  // Takes the bubbles of row `y` off the board (destroyed), as a burst would.
  void RemoveRow(int y);
  float BoardY() const;
  float LowestLocalY() const;
  // Live bubbles on the board, row by row.
  int CountInRow(int y) const;
  int LiveCount() const;

  BubbleBoardEndless* endless = nullptr;
};

}  // namespace endlesstest
