// SPDX-License-Identifier: MIT
#include "gameplay/DefeatLine.h"

#include <algorithm>

DefeatLine DefeatLine::Puzzle(int rescued, int required) {
  // At least 1, so that the upper bound of the clamp below cannot fall under its lower bound.
  required = std::max(required, 1);
  rescued = std::clamp(rescued, 0, required - 1);  // a defeat never has them all
  const int left = required - rescued;
  const std::string squirrels = left == 1 ? "squirrel" : "squirrels";
  // Tested before the one-left case, so a level that asks for a single squirrel reads as out of
  // shots. Of 10 required, 5 rescued is nearly there and 4 a good try.
  if (rescued == 0) return {"Out of shots", "The squirrels are still waiting. Try again!"};
  if (left == 1) return {"So close!", "Just one more squirrel to save."};
  if (rescued * 2 >= required) return {"Nearly there!", std::to_string(left) + " more " + squirrels + " to save."};
  return {"Good try!", std::to_string(rescued) + " of " + std::to_string(required) + " squirrels saved."};
}

DefeatLine DefeatLine::Endless(int stage, bool crossedLine) {
  const std::string at = std::to_string(std::max(stage, 1));
  if (crossedLine) return {"Too close!", "Stage " + at + ": the bubbles crossed the line."};
  return {"Out of bubbles", "You reached stage " + at + "."};
}
