// Level layouts: the half-turned file, the row rule, entry order and unusable ids.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "data/BubbleIds.h"
#include "data/MapData.h"
#include "engine/platform/Log.h"
#include "tests/data/DataTestEnv.h"

namespace {

// One level-file line: 21 tab-separated cells, zero except the given text columns.
std::string Line(const std::map<int, std::string>& cells) {
  std::string out;
  // Keys outside 0 to 20 are never looked up, so such a cell would be dropped without notice.
  for (int c = 0; c < 21; ++c) {
    if (c) out += '\t';
    auto it = cells.find(c);
    out += it == cells.end() ? "0" : it->second;
  }
  // The carriage return directly follows column 20, so a value there, such as 301, reaches the
  // loader as "301\r" and must still read as 301.
  return out + "\r\n";
}

class MapDataLoad : public datatest::DataTestEnv {
 protected:
  // Writes the level file and loads it into a new record. The check is EXPECT because gtest's
  // ASSERT macros return without a value and cannot be used in a function that returns a MapData;
  // after a failed load the test goes on with that record.
  MapData Load(const std::string& text, int level = 1) {
    WriteResource("MapData/config_level_data_" + std::to_string(level), text);
    MapData m;
    EXPECT_TRUE(m.LoadData(level));
    return m;
  }
};

TEST_F(MapDataLoad, OneRowFileIsGridRowZero) {
  // Text columns run from right to left. In a full row, column c becomes x = (20 - c) / 2, so 18
  // gives x = 1 and 16 gives x = 2. With a single line, the first line is also the last, which is
  // grid row 0.
  MapData m = Load(Line({{18, "2"}, {16, "3"}}));
  EXPECT_EQ(m.MapSizeY, 1);
  EXPECT_TRUE(m.isStartWithLeft);
  EXPECT_EQ(m.BubbleData, (std::vector<BubbleEntry>{{1, 0, 2}, {2, 0, 3}}));
}

// The first line of a level and the isStartWithLeft value it must lead to.
struct StartCase {
  std::map<int, std::string> firstRow;
  bool expected;
};

TEST_F(MapDataLoad, StartWithLeftFollowsTheFirstLine) {
  // Three lines, so the first is grid row -2, an even row: it is full exactly when the flag
  // is true, and its highest occupied column says whether it was laid out full.
  const StartCase cases[] = {
      {{{18, "1"}, {16, "1"}}, true},  // highest set column 18 is even
      {{{20, "1"}, {18, "1"}}, true},  // column 20 is the full row's x = 0
      {{{19, "1"}}, false},            // odd
      {{{0, "1"}}, true},              // column 0 is the full row's x = 10
      {{{2, "1"}, {1, "1"}}, true},    // the highest set column decides
  };
  for (const StartCase& c : cases) {
    MapData m = Load(Line(c.firstRow) + Line({}) + Line({}));
    EXPECT_EQ(m.isStartWithLeft, c.expected) << ::testing::PrintToString(c.firstRow);
  }
  // No bubbles at all: false.
  EXPECT_FALSE(Load(Line({}) + Line({})).isStartWithLeft);
}

// The row kinds alternate from the lowest line with bubbles, whatever the number of lines and
// whichever columns that line uses: a layout never loses its rows to the other kind.
TEST_F(MapDataLoad, EveryShapeOfLayoutLoadsAllItsBubbles) {
  struct Shape {
    const char* what;
    std::string text;
    bool startWithLeft;
    std::vector<BubbleEntry> entries;
  };
  const std::string full = Line({{20, "1"}, {0, "2"}});  // x = 0 and x = 10 of a full row
  const std::string shortRow = Line({{19, "3"}, {1, "4"}});  // x = 0 and x = 9 of a short row
  const std::vector<Shape> shapes = {
      {"two lines, full first", full + shortRow, false, {{0, 0, 3}, {9, 0, 4}, {0, -1, 1}, {10, -1, 2}}},
      {"two lines, short first", shortRow + full, true, {{0, 0, 1}, {10, 0, 2}, {0, -1, 3}, {9, -1, 4}}},
      {"three lines, column 20 first", full + shortRow + full, true,
       {{0, 0, 1}, {10, 0, 2}, {0, -1, 3}, {9, -1, 4}, {0, -2, 1}, {10, -2, 2}}},
      {"four lines, the first empty", Line({}) + full + shortRow + full, true,
       {{0, 0, 1}, {10, 0, 2}, {0, -1, 3}, {9, -1, 4}, {0, -2, 1}, {10, -2, 2}}},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    MapData m = Load(s.text);
    EXPECT_EQ(m.isStartWithLeft, s.startWithLeft);
    EXPECT_EQ(m.BubbleData, s.entries);
  }
}

TEST_F(MapDataLoad, RowsRunFromTheTopDownAndShortRowsIgnoreEvenColumns) {
  // Three lines: the first is grid row -2, the last grid row 0. The first line's highest set
  // column is 18, so rows 0 and -2 are full and row -1 is short.
  const std::string text = Line({{18, "4"}, {0, "5"}}) +             // row -2, full: x = 1, x = 10
                           Line({{19, "6"}, {1, "7"}, {10, "9"}}) +  // row -1, short: x = 0, x = 9; 10 ignored
                           Line({{20, "1"}, {19, "8"}, {2, "2"}});   // row 0, full: x = 0, x = 9; 19 ignored
  // In a short row, column c becomes x = (19 - c) / 2, so 19 gives x = 0 and 1 gives x = 9. Full
  // and short rows alternate upward from row 0, which is full exactly when isStartWithLeft is
  // true.
  MapData m = Load(text);
  EXPECT_EQ(m.MapSizeY, 3);
  ASSERT_TRUE(m.isStartWithLeft);
  EXPECT_TRUE(m.IsFullRow(0));
  EXPECT_FALSE(m.IsFullRow(-1));
  EXPECT_TRUE(m.IsFullRow(-2));
  // Vector comparison also fixes the order: row 0 comes first although it is the last line of the
  // file, then the rows above it, each with x rising.
  EXPECT_EQ(m.BubbleData,
            (std::vector<BubbleEntry>{{0, 0, 1}, {9, 0, 2}, {0, -1, 6}, {9, -1, 7}, {1, -2, 4}, {10, -2, 5}}));
}

TEST_F(MapDataLoad, UnusableIdsAreSkippedAndReportedWithFileLineAndColumn) {
  // Column 20 in the first line makes it (row -1) a full row, so row 0 is short.
  const std::string text = Line({{20, "301"}, {18, "x"}, {16, "30"}, {14, "200"}}) + Line({{19, "21"},
                                                                                           {17, "1101"},
                                                                                           {15, "3011"},
                                                                                           {13, "3005"},
                                                                                           {11, "1099"},
                                                                                           {9, "3000"},
                                                                                           {7, "16"},
                                                                                           {5, "1302"},
                                                                                           {3, "20"}});
  engine::LogCapture log;
  MapData m = Load(text, 4);
  ASSERT_FALSE(m.isStartWithLeft);
  // On the short row 0, column 13 gives x = 3 and column 11 gives x = 4. On the full row -1,
  // column 20 gives x = 0.
  EXPECT_EQ(m.BubbleData, (std::vector<BubbleEntry>{{3, 0, 3005}, {4, 0, 1099}, {0, -1, 301}}));
  // Three ids fall out of the first line (x, 30 and 200) and seven out of the second (21, 1101,
  // 3011, 3000, 16, 1302 and 20). A cell that is not a number is reported as id -1.
  EXPECT_EQ(log.Count("skipped unusable bubble id"), 10);
  EXPECT_TRUE(log.Contains("id -1 in MapData/config_level_data_4 at line 1, text column 18"));
  EXPECT_TRUE(log.Contains("id 30 in MapData/config_level_data_4 at line 1, text column 16"));
  EXPECT_TRUE(log.Contains("id 1101 in MapData/config_level_data_4 at line 2, text column 17"));
}

TEST_F(MapDataLoad, PlaceholderWithoutAnyPlainColourIsDropped) {
  engine::LogCapture log;
  // Id 18 needs a plain colour elsewhere in the level. Here its only companion is 301, which does
  // not count as one, so just the 301 at x = 1 remains.
  MapData m = Load(Line({{19, "18"}, {17, "301"}}));
  EXPECT_EQ(m.BubbleData, (std::vector<BubbleEntry>{{1, 0, 301}}));
  EXPECT_TRUE(log.Contains("random-colour"));

  // With a plain 2 beside it the placeholder stays, giving two entries. This call overwrites the
  // same level 1 file.
  MapData kept = Load(Line({{19, "18"}, {17, "2"}}));
  EXPECT_EQ(kept.BubbleData.size(), 2u);
}

TEST_F(MapDataLoad, MissingLevelFileLeavesAnEmptyRecord) {
  engine::LogCapture log;
  MapData m;
  // A leftover value, so the test can tell a load that clears the record on failure from one that
  // leaves it untouched.
  m.MapSizeY = 7;
  EXPECT_FALSE(m.LoadData(99));
  EXPECT_EQ(m.MapSizeY, 0);
  EXPECT_TRUE(m.BubbleData.empty());
  EXPECT_TRUE(log.Contains("config_level_data_99"));
}

TEST_F(MapDataLoad, ALevelOfMoreRowsThanTheBoundIsRefused) {
  std::string rows;
  // Builds a level of exactly the permitted height, which must load; one more line below takes it
  // over the bound.
  for (int i = 0; i < MapData::kMaxRows; ++i) rows += Line({{20, "1"}, {18, "2"}});
  EXPECT_EQ(Load(rows).MapSizeY, MapData::kMaxRows);

  WriteResource("MapData/config_level_data_2", rows + Line({{20, "1"}}));
  engine::LogCapture log;
  MapData m;
  EXPECT_FALSE(m.LoadData(2));
  EXPECT_EQ(m.MapSizeY, 0);
  EXPECT_TRUE(m.BubbleData.empty());
  // The message is compared as literal text, so changing kMaxRows from 500 means changing this
  // line too.
  EXPECT_TRUE(log.Contains("config_level_data_2 has 501 rows; a level may have at most 500, so it is not loaded"));
}

TEST_F(MapDataLoad, EndlessRecordIsEmpty) {
  // Loading a real level first gives the record one row, one bubble and a true isStartWithLeft, so
  // each check below needs a value to have been cleared.
  MapData m = Load(Line({{18, "2"}}));
  m.LoadEndlessMapData();
  EXPECT_FALSE(m.isStartWithLeft);
  EXPECT_EQ(m.MapSizeY, 0);
  EXPECT_TRUE(m.BubbleData.empty());
}

TEST(BubbleIdsUsable, LevelsHoldKindsWithARuleAndTheBubbleTakesTheCombosToo) {
  struct Case {
    int id;
    bool level;   // a level file may hold it
    bool bubble;  // SetBubbleColor takes it without a warning
  };
  // The rows sit on the edges of the accepted ranges: 101 and 199 pass while 100 and 200 fail, and
  // likewise 1001 to 1099 and 3001 to 3010. Only 19 and 20 differ between the two columns, so
  // whatever a level may hold, a bubble takes as well.
  const Case cases[] = {
      {1, true, true},      {10, true, true},     {13, true, true},     {14, true, true},     {15, true, true},
      {17, true, true},     {18, true, true},     {101, true, true},    {199, true, true},    {301, true, true},
      {303, true, true},    {304, true, true},    {1001, true, true},   {1099, true, true},   {3001, true, true},
      {3010, true, true},   {19, false, true},    {20, false, true},   // the combo's wild and bomb
      {11, false, false},   {12, false, false},   {16, false, false},  // pictures without a rule
      {1302, false, false}, {1301, false, false}, {1504, false, false}, {2001, false, false}, {0, false, false},
      {-1, false, false},   {-301, false, false}, {21, false, false},   {30, false, false},   {99, false, false},
      {100, false, false},  {200, false, false},  {1000, false, false}, {1100, false, false}, {1101, false, false},
      {3000, false, false}, {3011, false, false}, {3099, false, false}, {3100, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BubbleIds::IsLevelId(c.id), c.level) << c.id;
    EXPECT_EQ(BubbleIds::IsBubbleId(c.id), c.bubble) << c.id;
  }
  EXPECT_TRUE(BubbleIds::IsRingSquirrel(301));
  // 3001 begins with the same digits as 301 but is not a ring squirrel.
  EXPECT_FALSE(BubbleIds::IsRingSquirrel(3001));
  EXPECT_FALSE(BubbleIds::IsRingSquirrel(1));
}

}  // namespace
