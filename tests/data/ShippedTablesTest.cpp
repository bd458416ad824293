// SPDX-License-Identifier: MIT
// The tables that ship with the game: complete rule tables for levels 1-50 and level files
// that load cleanly, hang together and teach one kind of bubble after another.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "data/BubbleIds.h"
#include "data/GlobalData.h"
#include "data/MapData.h"
#include "data/MyUtilities.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "tests/support/ClassState.h"
#include "tests/support/SourceTree.h"

namespace {

constexpr int kLevels = 50;

// Runs the real loaders on the resource tree in the source directory, so a failure here usually
// means that a table or level file needs correcting. The previous root is kept and put back
// because it is shared with the other tests in the same program.
class ShippedTables : public ::testing::Test {
 protected:
  void SetUp() override {
    oldRoot_ = engine::Resources::Root();
    engine::Resources::SetRoot(testing_support::SourceResources());
    // GlobalData keeps its tables in static members, so tables loaded by an earlier test from
    // another root have to be forgotten before these tests load theirs.
    testing_support::ForgetClassWideState();
  }
  void TearDown() override {
    // Clears the shipped tables again so that later tests do not start with them already loaded.
    testing_support::ForgetClassWideState();
    engine::Resources::SetRoot(oldRoot_);
  }
  static bool HasLevelFile(int level) {
    return std::filesystem::exists(testing_support::SourceResources() + "/" + MapData::LevelResourceName(level) +
                                   ".txt");
  }
  std::string oldRoot_;
};

// Gives the colour an id carries, or 0 for kinds without one. Plain colours stand for themselves,
// 3001 to 3010 map to 1 to 10, and from 101 to 3000 the hundreds hold the colour and the last two
// digits the kind. So 3004 gives 4 and 305 gives 3.
int ColourOf(int id) {
  if (BubbleIds::IsColour(id)) return id;
  if (id >= 3001 && id <= 3010) return id - 3000;
  if (id > 100 && id < 3001) return id / 100;
  return 0;
}

struct Cell {
  int x, y;
  // The defaulted ordering compares x, then y, which is what lets Cell serve as a key in std::map
  // and std::set.
  auto operator<=>(const Cell&) const = default;
};

// Returns the six cells touching c in the staggered grid. Rows above and below are shifted by half
// a cell, so the columns depend on the row kind: from x = 4 a full row touches 3 and 4 in the next
// row, a short row 4 and 5. Results may lie outside the map, so callers look each one up before
// using it.
std::vector<Cell> Neighbours(const MapData& m, Cell c) {
  const int a = m.IsFullRow(c.y) ? 1 : 0;
  return {{c.x - 1, c.y}, {c.x - a, c.y + 1}, {c.x + 1 - a, c.y + 1},
          {c.x + 1, c.y}, {c.x - a, c.y - 1}, {c.x + 1 - a, c.y - 1}};
}

TEST_F(ShippedTables, RuleTablesCoverEveryLevel) {
  engine::LogCapture log;
  ASSERT_TRUE(GlobalData::LoadLevelData());
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  ASSERT_EQ(GlobalData::PointReward.rows(), 15);
  // Rewards in columns 1 and 2 must rise strictly with each row. The loop starts at 1 because each
  // row is compared with the one before.
  for (int k = 1; k < 15; ++k) {
    EXPECT_GT(GlobalData::PointReward.at(k, 1), GlobalData::PointReward.at(k - 1, 1)) << k;
    EXPECT_GT(GlobalData::PointReward.at(k, 2), GlobalData::PointReward.at(k - 1, 2)) << k;
  }
  for (int level = 1; level <= kLevels; ++level) {
    // Presence is asserted before the lookups below, so a missing level stops the test with its
    // number instead of showing up as odd values later.
    ASSERT_TRUE(GlobalData::LevelRequire.contains(level)) << level;
    ASSERT_TRUE(GlobalData::StarTarget.contains(level)) << level;
    ASSERT_TRUE(GlobalData::PreBubble.contains(level)) << level;
    EXPECT_GE(GlobalData::LevelRequire[level], 1) << level;
    const auto& t = GlobalData::StarTarget[level];
    // Tight levels still leave room for a few misses (the late levels' extra shots count).
    EXPECT_GE(GlobalData::LevelShots(level), 10) << level;
    // Entry 0 only has to be non-negative. Entries 1 to 3 are the star targets, which must be
    // positive and strictly rising.
    EXPECT_GE(t[0], 0) << level;
    EXPECT_LT(0, t[1]) << level;
    EXPECT_LT(t[1], t[2]) << level;
    EXPECT_LT(t[2], t[3]) << level;
    if (level > 1) { EXPECT_GT(t[1], GlobalData::StarTarget[level - 1][1]) << level; }
    for (int c : GlobalData::PreBubble[level]) EXPECT_TRUE(BubbleIds::IsColour(c)) << level;
  }
}

TEST_F(ShippedTables, LevelFilesLoadCleanlyAndHangTogether) {
  ASSERT_TRUE(GlobalData::LoadLevelData());
  std::optional<IntTable> aim = MyUtilities::ParseFile("MapData/config_aim_data", 6);
  ASSERT_TRUE(aim.has_value());
  for (int level = 1; level <= kLevels; ++level) {
    ASSERT_TRUE(HasLevelFile(level)) << level;
    SCOPED_TRACE("level " + std::to_string(level));
    // A fresh capture for each level ties a logged line to the level that caused it.
    engine::LogCapture log;
    MapData m;
    ASSERT_TRUE(m.LoadData(level));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
    EXPECT_GE(m.MapSizeY, 8);
    EXPECT_LE(m.MapSizeY, 14);

    // Nothing stands on a text column the row kind ignores.
    std::optional<IntTable> raw = MyUtilities::ParseFile(MapData::LevelResourceName(level), 21);
    ASSERT_TRUE(raw.has_value());
    for (int i = 0; i < raw->rows(); ++i) {
      // The last text line is row 0 and earlier lines have negative rows: with 14 lines, the first
      // one is y = -13.
      const int y = i + 1 - raw->rows();
      // A row uses every other one of the 21 text columns. Full rows use the even ones, giving 11
      // cells, and short rows the odd ones, giving 10. The loop walks the unused columns, which
      // must hold 0.
      for (int c = m.IsFullRow(y) ? 19 : 20; c >= 0; c -= 2) EXPECT_EQ(raw->at(i, c), 0) << "line " << i + 1;
    }

    std::map<Cell, int> cells;
    std::set<int> colours;
    int squirrels = 0;
    for (const BubbleEntry& e : m.BubbleData) {
      cells[{e.x, e.y}] = e.id;
      if (ColourOf(e.id)) colours.insert(ColourOf(e.id));
      squirrels += BubbleIds::IsRingSquirrel(e.id) ? 1 : 0;
      EXPECT_LE(e.x, m.IsFullRow(e.y) ? 10 : 9);
    }
    // Every bubble hangs from the top row or an anchor (iron holds nothing).
    std::vector<Cell> stack;
    std::set<Cell> held;
    for (const auto& [cell, id] : cells) {
      // Starting points of the search: an anchor counts at any height, other bubbles only in row
      // 0, and iron in row 0 is left out.
      if ((cell.y == 0 || id == BubbleIds::kAnchor) && id != BubbleIds::kIron) {
        stack.push_back(cell);
        held.insert(cell);
      }
    }
    while (!stack.empty()) {
      const Cell c = stack.back();
      stack.pop_back();
      for (Cell n : Neighbours(m, c)) {
        // insert().second is true only the first time a cell is reached, so each cell is pushed
        // once and the loop ends even where bubbles form rings.
        if (cells.contains(n) && held.insert(n).second) stack.push_back(n);
      }
    }
    EXPECT_EQ(held.size(), cells.size()) << "bubbles hang from nothing";

    // Enough squirrels to rescue, each next to a bubble of its colour so that it can burst.
    EXPECT_GE(squirrels, GlobalData::LevelRequire[level]);
    for (const auto& [cell, id] : cells) {
      if (!BubbleIds::IsRingSquirrel(id)) continue;
      const auto around = Neighbours(m, cell);
      // The colours are compared through ColourOf, so a neighbour of another kind counts too when
      // it carries the same colour.
      EXPECT_TRUE(std::any_of(around.begin(), around.end(),
                              [&](Cell n) { return cells.contains(n) && ColourOf(cells[n]) == ColourOf(id); }))
          << "lonely squirrel at " << cell.x << "," << cell.y;
    }

    // The level's notes in the unread columns of config_aim_data match the file.
    EXPECT_EQ(aim->at(level - 1, 1), static_cast<int>(colours.size()));
    // An edit to a level file that changes its colours, squirrels, height or bubble count needs
    // the same change in this row. Table rows count from 0, hence level - 1.
    EXPECT_EQ(aim->at(level - 1, 3), squirrels);
    EXPECT_EQ(aim->at(level - 1, 4), m.MapSizeY);
    EXPECT_EQ(aim->at(level - 1, 5), static_cast<int>(m.BubbleData.size()));
  }
}

TEST_F(ShippedTables, FirstLevelsTeachOneKindAfterAnother) {
  using Pred = std::function<bool(int)>;
  const Pred squirrel = [](int id) { return BubbleIds::IsRingSquirrel(id); };
  // Frozen and blank bubbles keep their colour in the hundreds, so the kind is recognised by the
  // remainder alone and matches in every colour.
  const Pred frozen = [](int id) { return id > 100 && id < 3001 && id % 100 == BubbleIds::kSpecialFrozen; };
  const Pred blank = [](int id) { return id > 100 && id < 3001 && id % 100 == BubbleIds::kSpecialBlank; };
  const Pred changing = [](int id) { return id >= 3001 && id <= 3010; };
  // Builds a predicate for one exact id. The kind is captured by value because the returned
  // function outlives this call.
  const auto is = [](int kind) { return Pred([kind](int id) { return id == kind; }); };
  // Kinds that must occur in the given level. The list after it checks the opposite direction,
  // that a kind does not turn up too early, so a newly introduced kind normally needs an entry in
  // both.
  const std::map<int, std::vector<Pred>> introduced = {
      {3, {squirrel}},
      {5, {frozen}},
      {6, {is(BubbleIds::kIron), is(BubbleIds::kAnchor)}},
      {7, {is(BubbleIds::kThunder)}},
      {8, {is(BubbleIds::kPlasma)}},
      {9, {changing, blank}},
      {10, {is(BubbleIds::kRandomColour)}},
  };
  // Kinds other than colours and squirrels appear only from the level that introduces them.
  const std::vector<std::pair<int, Pred>> firstLevel = {
      {5, frozen},
      {6, is(BubbleIds::kIron)},
      {6, is(BubbleIds::kAnchor)},
      {7, is(BubbleIds::kThunder)},
      {8, is(BubbleIds::kPlasma)},
      {9, changing},
      {9, blank},
      {10, is(BubbleIds::kRandomColour)},
  };
  for (int level = 1; level <= 10; ++level) {
    MapData m;
    ASSERT_TRUE(m.LoadData(level));
    std::set<int> colours;
    for (const BubbleEntry& e : m.BubbleData) {
      if (ColourOf(e.id)) colours.insert(ColourOf(e.id));
    }
    // Captures this level's map by reference, so it has to be created anew inside the loop.
    auto has = [&](const Pred& p) {
      return std::any_of(m.BubbleData.begin(), m.BubbleData.end(), [&](const BubbleEntry& e) { return p(e.id); });
    };
    if (auto it = introduced.find(level); it != introduced.end()) {
      for (const Pred& p : it->second) EXPECT_TRUE(has(p)) << "level " << level;
    }
    for (const auto& [first, p] : firstLevel) {
      if (level < first) { EXPECT_FALSE(has(p)) << "level " << level << " uses a kind of level " << first; }
    }
    if (level == 1) { EXPECT_EQ(colours.size(), 3u); }
    if (level == 2) { EXPECT_EQ(colours.size(), 4u); }
    // Stricter than the list above: in the first two levels any id other than a colour or a
    // squirrel fails, even a kind that is not listed.
    if (level <= 2) {
      for (const BubbleEntry& e : m.BubbleData) EXPECT_TRUE(BubbleIds::IsColour(e.id) || squirrel(e.id)) << level;
    }
  }
}

}  // namespace
