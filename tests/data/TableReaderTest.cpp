// SPDX-License-Identifier: MIT
// The numeric table format: lines, fields, unreadable values and the malformed-line report.
#include <gtest/gtest.h>

#include <vector>

#include "data/MyUtilities.h"
#include "engine/platform/Log.h"
#include "tests/data/DataTestEnv.h"

namespace {

using Rows = std::vector<std::vector<int>>;

// Copies the table into nested vectors, which GoogleTest can compare with a literal and print on
// failure. A table without rows gives an empty vector.
Rows ToRows(const IntTable& t) {
  Rows rows;
  for (int r = 0; r < t.rows(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < t.cols(); ++c) rows.back().push_back(t.at(r, c));
  }
  return rows;
}

struct ReaderCase {
  // Also becomes the suffix of the test's name, so it must be unique and made of letters and
  // digits.
  const char* name;
  const char* text;
  int columns;
  Rows expected;
  std::vector<int> reportedLines;  // 1-based lines named by "Misforned input on line "
};

// GoogleTest finds this overload by argument type and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

class TableReaderFormat : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(TableReaderFormat, ReadsAsDescribed) {
  const ReaderCase& c = GetParam();
  engine::LogCapture log;
  IntTable t = MyUtilities::ParseText(c.text, c.columns);
  EXPECT_EQ(t.cols(), c.columns);
  EXPECT_EQ(ToRows(t), c.expected);
  // Comparing the count as well as the listed lines makes an unexpected extra report fail, and an
  // empty list means that nothing may be reported.
  EXPECT_EQ(log.Count("Misforned input on line "), static_cast<int>(c.reportedLines.size()));
  for (int line : c.reportedLines) {
    EXPECT_TRUE(log.Contains("Misforned input on line " + std::to_string(line))) << line;
  }
}

// Two fill values must be kept apart. A field that is empty, unreadable or outside the int range
// becomes -1 without a report, while a field missing at the end of a line becomes 0 and the line
// is reported. A line of blanks in a two-column table has one unreadable field and one missing, so
// it reads as -1, 0.
INSTANTIATE_TEST_SUITE_P(
    TableReader, TableReaderFormat,
    ::testing::Values(
        ReaderCase{"CrLfAndTrailingLineEnd", "1\t2\t3\r\n4\t5\t6\r\n", 3, {{1, 2, 3}, {4, 5, 6}}, {}},
        ReaderCase{"LoneCrAndLfAndEmptyLinesDropped", "\n\n1\t1\t1\r\r\n\n2\t2\t2\r", 3, {{1, 1, 1}, {2, 2, 2}}, {}},
        ReaderCase{"EmptyFieldIsMinusOne", "5\t\t7", 3, {{5, -1, 7}}, {}},
        ReaderCase{"ShortLineFillsFromLeft", "5\t7", 3, {{5, 7, 0}}, {1}},
        ReaderCase{"TrailingTabIsOneFieldTooMany", "1\t2\t3\t", 3, {{1, 2, 3}}, {1}},
        ReaderCase{"SurplusFieldsIgnored", "1\t2\t3\t4\t5", 3, {{1, 2, 3}}, {1}},
        // Counting skips the dropped empty lines: the short line is the 2nd non-empty one.
        ReaderCase{"LineNumberCountsNonEmptyLines", "1\t2\n\n\n3\n4\t5", 2, {{1, 2}, {3, 0}, {4, 5}}, {2}},
        ReaderCase{"BlankOnlyLineIsARow", "1\t2\n   \n3\t4", 2, {{1, 2}, {-1, 0}, {3, 4}}, {2}},
        ReaderCase{"BlanksAroundAndSigns", " 7 \t+3\t-12\t 0", 4, {{7, 3, -12, 0}}, {}},
        ReaderCase{"UnreadableFields", "1.5\tabc\t0x1\t--2\t+\t3 4", 6, {{-1, -1, -1, -1, -1, -1}}, {}},
        ReaderCase{"Int32Range",
                   "2147483647\t-2147483648\t2147483648\t-2147483649",
                   4,
                   {{2147483647, -2147483647 - 1, -1, -1}},
                   {}},
        ReaderCase{"EmptyText", "", 3, {}, {}}, ReaderCase{"BlanksAreNotSeparators", "1 2\t3", 2, {{-1, 3}}, {}}),
    [](const ::testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

class TableReaderFile : public datatest::DataTestEnv {};

TEST_F(TableReaderFile, ReadsTheResourceUnderTheRoot) {
  // The resource is named without a file extension, the same way ParseFile asks for it.
  WriteResource("MapData/some_table", "1\t2\n3\t4\n");
  std::optional<IntTable> t = MyUtilities::ParseFile("MapData/some_table", 2);
  ASSERT_TRUE(t.has_value());
  EXPECT_EQ(ToRows(*t), (Rows{{1, 2}, {3, 4}}));
}

TEST_F(TableReaderFile, MissingResourceFailsAndLogsAnError) {
  engine::LogCapture log;
  // A missing resource gives no table at all, unlike empty text, which gives a valid table with no
  // rows and no report.
  EXPECT_FALSE(MyUtilities::ParseFile("MapData/not_there", 3).has_value());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_TRUE(log.Contains("MapData/not_there"));
}

}  // namespace
