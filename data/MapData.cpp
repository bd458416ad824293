#include "data/MapData.h"

#include <algorithm>

#include "data/BubbleIds.h"
#include "data/IntTable.h"
#include "data/MyUtilities.h"
#include "engine/platform/Log.h"

namespace {

// The row kinds alternate, so one line with bubbles fixes them all. The lowest line that holds
// any (normally the first) decides: the parity of its highest occupied text column says which
// kind it was laid out as (even columns: a full row, odd: a short one), and the flag is chosen
// so that its grid row, i + 1 - N, has that kind. Read literally from the first line alone
// (column 20 counting as odd, the line taken as if it were row 0), the rule would make every
// line the other kind, and load nothing, whenever that line uses column 20 or the file has an
// even number of lines; for the odd-sized files that avoid column 20 both readings agree.
bool DecideStartWithLeft(const IntTable& table) {
  const int n = table.rows();
  if (table.cols() < MapData::kLevelColumns) return false;
  for (int i = 0; i < n; ++i) {
    for (int c = 20; c >= 0; --c) {
      if (table.at(i, c) == 0) continue;
      const bool full = c % 2 == 0;
      const bool evenRow = (i + 1 - n) % 2 == 0;
      return full == evenRow;
    }
  }
  return false;
}

}  // namespace

std::string MapData::LevelResourceName(int level) { return "MapData/config_level_data_" + std::to_string(level); }

bool MapData::IsFullRow(int y) const { return ((y % 2) == 0) == isStartWithLeft; }

bool MapData::LoadData(int level) {
  const std::string name = LevelResourceName(level);
  isStartWithLeft = false;
  MapSizeY = 0;
  BubbleData.clear();
  std::optional<IntTable> table = MyUtilities::ParseFile(name, kLevelColumns);
  if (!table) {
    engine::Debug::LogError("MapData::LoadData() level " + std::to_string(level) + " has no layout");
    return false;
  }
  if (table->rows() > kMaxRows) {
    engine::Debug::LogError("MapData::LoadData() " + name + " has " + std::to_string(table->rows()) +
                            " rows; a level may have at most " + std::to_string(kMaxRows) + ", so it is not loaded");
    return false;
  }
  LoadFromTable(*table, name);
  return true;
}

void MapData::LoadEndlessMapData() {
  isStartWithLeft = false;
  MapSizeY = 0;
  BubbleData.clear();
}

void MapData::LoadFromTable(const IntTable& table, const std::string& source) {
  const int n = table.rows();
  MapSizeY = n;
  isStartWithLeft = DecideStartWithLeft(table);
  BubbleData.clear();
  if (table.cols() < kLevelColumns) {
    engine::Debug::LogError("MapData: " + source + " has fewer than 21 columns");
    return;
  }
  bool hasColour = false;
  bool hasPlaceholder = false;
  for (int i = n - 1; i >= 0; --i) {
    const int y = i + 1 - n;
    for (int c = IsFullRow(y) ? 20 : 19; c >= 0; c -= 2) {
      const int id = table.at(i, c);
      if (id == 0) continue;
      if (!BubbleIds::IsLevelId(id)) {
        engine::Debug::LogError("MapData: skipped unusable bubble id " + std::to_string(id) + " in " + source +
                                " at line " + std::to_string(i + 1) + ", text column " + std::to_string(c) +
                                " (grid row " + std::to_string(y) + ")");
        continue;
      }
      hasColour = hasColour || BubbleIds::IsColour(id);
      hasPlaceholder = hasPlaceholder || id == BubbleIds::kRandomColour;
      BubbleData.push_back({(20 - c) / 2, y, id});
    }
  }
  // The placeholder takes the colour of a plain colour bubble of the layout; with none to
  // copy the board would search forever, so such cells go.
  if (hasPlaceholder && !hasColour) {
    engine::Debug::LogError("MapData: " + source +
                            " holds random-colour bubbles (18) but no plain colour to give them; skipped");
    std::erase_if(BubbleData, [](const BubbleEntry& e) { return e.id == BubbleIds::kRandomColour; });
  }
}
