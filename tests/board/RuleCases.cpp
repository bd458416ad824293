// SPDX-License-Identifier: MIT
#include "tests/board/RuleCases.h"

#include "tests/board/BoardFixture.h"

namespace boardtest {

// Builds the table on the first call and hands every caller the same constant list. Rows run
// downwards as y = 0, -1, -2, and the leading dot is column 0. In the case of three of a colour,
// the shot lands at (1, -1) below the 1s at (1, 0) and (2, 0); all three burst, the combo goes
// from 2 to 3 and ComboReward(3) is paid. Where bubbles fall, each pays the reward for the whole
// group, so three give 3 * FallReward(3). Burst and fallen cells must stand in the order the board
// reports them; remaining cells may stand in any order.
const std::vector<RuleCase>& RuleCases() {
  // The table reads best with one case (or entry) a line or two, as written.
  // clang-format off
  static const std::vector<RuleCase> cases = {
    {"a pair of one colour does not burst", {". 1 . 2 2"}, 1, 1, -1, 1,
     {}, {}, 0, false, 0, 0, {{1, 0}, {3, 0}, {4, 0}, {1, -1}}},
    {"three of a colour burst", {". 1 1 . 2"}, 1, 1, -1, 1,
     {{1, -1}, {1, 0}, {2, 0}}, {}, 3, true, ComboReward(3), 0, {{4, 0}}},
    {"a frozen bubble is neither matched nor crossed", {". 1 104 1 1"}, 1, 1, -1, 1,
     {}, {}, 0, false, 0, 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {1, -1}}},
    {"what hung from the group falls, squirrels counted both ways",
     {". . 1 101 . 4", ". . 501", ". . 6 6"}, 1, 1, -1, 1,
     {{1, -1}, {2, 0}, {3, 0}}, {{2, -1}, {2, -2}, {3, -2}}, 3, true, ComboReward(3) + 3 * FallReward(3), 2,
     {{5, 0}}},
    {"an iron bubble in row 0 holds nothing", {". 1 1 13"}, 1, 1, -1, 1,
     {{1, -1}, {1, 0}, {2, 0}}, {{3, 0}}, 3, true, ComboReward(3) + FallReward(1), 0, {}},
    {"an anchor holds what is linked to it", {". 1 1", ". . 15 2", ". . . 2 2"}, 1, 1, -1, 1,
     {{1, -1}, {1, 0}, {2, 0}}, {}, 3, true, ComboReward(3), 0, {{2, -1}, {3, -1}, {3, -2}, {4, -2}}},
    {"thunder bursts its own row, not the shot's", {". 2 2 14 2 3"}, 1, 3, -1, 1,
     {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {{3, -1}}, 0, true, FallReward(1), 0, {}},
    {"plasma bursts every bubble of the shot's colour, then itself", {". 5 17 . 5 2 5"}, 5, 1, -1, 1,
     {{1, -1}, {1, 0}, {4, 0}, {6, 0}, {2, 0}}, {}, 0, true, 0, 0, {{5, 0}}},
    {"a bomb takes everything within two links, iron and frozen too",
     {". 1 2 3 4 5 6", ". . 13 . 104", ". . . . . . . . 7"}, 20, 3, -1, 1,
     {{3, -1}, {2, -1}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {4, -1}}, {{8, -2}}, 3, true,
     ComboReward(3) + FallReward(1), 0, {{1, 0}, {6, 0}}},
    {"a frozen root burst by thunder leaves the board at once", {". 104 14"}, 3, 2, -1, 1,
     {{1, 0}, {2, 0}}, {{2, -1}}, 0, true, FallReward(1), 0, {}},
    {"a wild bubble next to a pair takes its colour and bursts with it next pass", {". 4 4 . 2"}, 19, 1, -1, 2,
     {{1, -1}, {1, 0}, {2, 0}}, {}, 3, true, ComboReward(3), 0, {{4, 0}}},
    {"a wild bubble among single bubbles takes the last colour it looked at", {". 4 6"}, 19, 1, -1, 1,
     {}, {}, 2, false, 0, 0, {{1, 0}, {2, 0}, {1, -1}}},
    {"a wild bubble without colour neighbours takes a board colour", {". 13 . . 7"}, 19, 1, -1, 1,
     {}, {}, 2, false, 0, 0, {{1, 0}, {4, 0}, {1, -1}}},
    {"a wild bubble on a board without colours stays wild", {". 13 13"}, 19, 1, -1, 2,
     {}, {}, 2, false, 0, 0, {{1, 0}, {2, 0}, {1, -1}}},
  };
  // clang-format on
  return cases;
}

}  // namespace boardtest
