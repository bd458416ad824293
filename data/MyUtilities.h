// SPDX-License-Identifier: MIT
#pragma once
// The one reader of the game's numeric table files (levels and rule tables).
#include <optional>
#include <string>
#include <string_view>

#include "data/IntTable.h"

class MyUtilities {
 public:
  // Reads the text resource `filename` (a path under the resource root without extension,
  // e.g. "MapData/config_aim_data") into a table of one row per non-empty line and exactly
  // `arrayLength` columns.
  //  - Lines end at CR or LF in any mix; empty lines are dropped, a blank-only line is a row.
  //  - Fields are split at single tabs; a field that is not a 32-bit decimal integer
  //    (optionally signed, optionally surrounded by blanks) is stored as -1.
  //  - A line with a different field count still fills its first cells (missing ones stay 0,
  //    surplus fields are ignored) and logs "Misforned input on line " + its 1-based number.
  // A missing resource logs an error and returns nullopt.
  static std::optional<IntTable> ParseFile(std::string_view filename, int arrayLength);

  // The parsing step alone, on text already in memory (the file reader and tests use it).
  static IntTable ParseText(std::string_view text, int arrayLength);

  // One field as the table reader sees it: the value, or -1 if it does not read.
  static int ParseField(std::string_view field);
};
