#pragma once
// One level's layout, read from "MapData/config_level_data_" + level. Owned by the board that
// made it. The level file holds the board turned by a half turn: its last line is grid row 0
// (the top row), its first line row 1 - N; full rows take their 11 cells from the even text
// columns (column 20 is x = 0), short rows their 10 cells from the odd ones (19 is x = 0).
#include <string>
#include <vector>

class IntTable;

struct BubbleEntry {
  int x = 0;   // grid column
  int y = 0;   // grid row: 0 at the top, negative below
  int id = 0;  // bubble id (see BubbleIds.h)
  friend bool operator==(const BubbleEntry&, const BubbleEntry&) = default;
};

class MapData {
 public:
  static constexpr int kLevelColumns = 21;
  // The most rows a level may have. Far more than any level needs; a bigger file (a paste
  // gone wrong) would take the board seconds to build and every frame long to play.
  static constexpr int kMaxRows = 500;

  // Row y is a full row (11 cells) exactly when (y is even) == isStartWithLeft. Read from the
  // lowest line that holds bubbles: its highest occupied text column is even for a full row and
  // odd for a short one, and the flag gives that line's grid row that kind. False for a layout
  // without bubbles.
  bool isStartWithLeft = false;
  // Number of rows N of the level file.
  int MapSizeY = 0;
  // One entry per occupied cell, from the top row down and within a row from x = 0 upward;
  // the board creates its bubbles in this order. Cells whose id is not usable are left out
  // (and logged with file, line and column). Empty for the endless board.
  std::vector<BubbleEntry> BubbleData;

  // Fills the record from "MapData/config_level_data_" + level. Returns false (record left
  // empty, error logged) when the file cannot be read or has more than kMaxRows rows.
  bool LoadData(int level);
  // The endless board's record: isStartWithLeft false, MapSizeY 0, no bubbles.
  void LoadEndlessMapData();

  // The layout step on a table already read (LoadData and tests); `source` names the table
  // in log lines.
  void LoadFromTable(const IntTable& table, const std::string& source);

  // True when row y is a full row under this record's row rule.
  bool IsFullRow(int y) const;

  static std::string LevelResourceName(int level);
};
