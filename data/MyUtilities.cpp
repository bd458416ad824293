// SPDX-License-Identifier: MIT
#include "data/MyUtilities.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace {

// Turns tab-separated text into a table of integers: text is cut into lines, lines into fields,
// and each field is parsed on its own. The pieces are views into the caller's text, which must
// stay alive until the table is filled. An unreadable field does not stop the load; its cell
// becomes -1.
bool IsBlank(char ch) { return ch == ' ' || ch == '\v' || ch == '\f'; }

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      // Dropping empty lines makes "\r\n" count as one break, but rows then number only the
      // non-empty lines.
      if (i > start) lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == '\t') {
      // Empty fields are kept so later columns stay in place: "5\t\t7" gives 5, -1, 7.
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

}  // namespace

int MyUtilities::ParseField(std::string_view field) {
  size_t b = 0;
  size_t e = field.size();
  while (b < e && IsBlank(field[b])) ++b;
  while (e > b && IsBlank(field[e - 1])) --e;
  std::string_view digits = field.substr(b, e - b);
  // from_chars takes a leading '-' but not '+'; both signs are valid in the tables.
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return -1;
  // Parse the magnitude wide so that -2147483648 reads while 2147483648 does not.
  std::uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  // Leftover characters reject the whole field: "12a" gives -1, not 12.
  if (ec != std::errc() || end != digits.data() + digits.size()) return -1;
  if (negative) {
    if (magnitude > 2147483648ULL) return -1;
    // Negated in 64 bits, because 2147483648 does not fit an int until it is negative.
    return static_cast<int>(-static_cast<std::int64_t>(magnitude));
  }
  if (magnitude > 2147483647ULL) return -1;
  return static_cast<int>(magnitude);
}

IntTable MyUtilities::ParseText(std::string_view text, int arrayLength) {
  const std::vector<std::string_view> lines = SplitLines(text);
  IntTable table(static_cast<int>(lines.size()), arrayLength);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = SplitFields(lines[i]);
    if (static_cast<int>(fields.size()) != arrayLength) {
      engine::Debug::LogWarning("Misforned input on line " + std::to_string(i + 1));
    }
    // Extra fields are dropped and missing ones keep the table's initial 0, not -1: "4\t5" at
    // width 3 gives 4, 5, 0.
    const int n = std::min(static_cast<int>(fields.size()), table.cols());
    for (int j = 0; j < n; ++j) table.at(static_cast<int>(i), j) = ParseField(fields[static_cast<size_t>(j)]);
  }
  return table;
}

std::optional<IntTable> MyUtilities::ParseFile(std::string_view filename, int arrayLength) {
  std::optional<std::string> text = engine::Resources::LoadText(filename);
  if (!text) {
    engine::Debug::LogError("MyUtilities::ParseFile() cannot read table resource " + std::string(filename));
    return std::nullopt;
  }
  return ParseText(*text, arrayLength);
}
