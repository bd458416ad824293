// SPDX-License-Identifier: MIT
// Numbers to and from text: the results must be exactly those of the standard library's
// from_chars/to_chars (the saved files were written with them), in any locale.
#include "engine/platform/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::number::Format;
using engine::number::Parse;
using engine::number::ParsePrefix;

template <class T>
std::string StdText(T v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, end);
}

// Finite floats from every exponent, integers and round decimals (where plain and exponent
// notation are closest in length), and the edges of the range.
std::vector<float> SampleFloats() {
  std::vector<float> out = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 1e-4f, 1e-5f, 1.5e-5f, 123456.0f, 1e10f,
                            1e15f, 1e16f, 123456789012.0f, 3.4028235e38f, 1.17549435e-38f, 1e-45f,
                            std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest()};
  std::mt19937 rng(7);
  for (int i = 0; i < 300000; ++i) {
    const float f = std::bit_cast<float>(static_cast<uint32_t>(rng()));
    if (std::isfinite(f)) out.push_back(f);
  }
  for (int i = -2000; i <= 2000; ++i) {
    out.push_back(static_cast<float>(i));
    out.push_back(static_cast<float>(i) / 100.0f);
    out.push_back(static_cast<float>(i) * 1e6f);
  }
  for (int e = -45; e <= 38; ++e) out.push_back(std::pow(10.0f, static_cast<float>(e)));
  return out;
}

TEST(NumberText, FloatTextIsTheStandardShortestText) {
  for (float f : SampleFloats()) {
    const std::string text = Format(f);
    ASSERT_EQ(text, StdText(f)) << "bits " << std::bit_cast<uint32_t>(f);
    float back = 0;
    ASSERT_TRUE(Parse(text, back)) << text;
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(f)) << text;
  }
  EXPECT_EQ(Format(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(Format(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST(NumberText, DoubleTextIsTheStandardShortestText) {
  std::mt19937_64 rng(11);
  std::vector<double> sample = {0.0, 1.0, 0.1, 1e22, 1e-7, 5e-324, 1.7976931348623157e308, 123456789.125};
  for (int i = 0; i < 200000; ++i) {
    const double d = std::bit_cast<double>(static_cast<uint64_t>(rng()));
    if (std::isfinite(d)) sample.push_back(d);
  }
  for (double d : sample) {
    ASSERT_EQ(Format(d), StdText(d));
    double back = 0;
    ASSERT_TRUE(Parse(Format(d), back));
    ASSERT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(d));
  }
}

// Texts the readers meet, parsed as from_chars would: how much is taken and what it reads.
TEST(NumberText, ParsesWhatFromCharsParses) {
  const char* cases[] = {"1",    "-2.5",  "0.125", ".5",    "5.",     "1e3",     "1E-3",    "1e",      "1e+",
                         "2e+2x", "12.5px", "-",    ".",      "+1",     " 1",      "0x10",    "inf",     "-Infinity",
                         "NaN",  "nan(1)", "1e400", "1e-400", "1e-310", "00012",   "1.2.3",   "--1",     "",
                         "7,8",  "e5",     "3.4028236e38", "1e-46", "123456789012345678901234567890"};
  for (const char* c : cases) {
    const std::string_view text = c;
    for (int pass = 0; pass < 2; ++pass) {
      double mine = -99, theirs = -99;
      const size_t used = ParsePrefix(text, mine);
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), theirs);
      const size_t stdUsed = ec == std::errc() ? static_cast<size_t>(end - text.data()) : 0;
      EXPECT_EQ(used, stdUsed) << "'" << c << "' as double";
      if (used && stdUsed && !std::isnan(theirs)) {
        EXPECT_EQ(mine, theirs) << c;
      }
      float mineF = -99, theirsF = -99;
      const size_t usedF = ParsePrefix(text, mineF);
      auto [endF, ecF] = std::from_chars(text.data(), text.data() + text.size(), theirsF);
      EXPECT_EQ(usedF, ecF == std::errc() ? static_cast<size_t>(endF - text.data()) : 0) << "'" << c << "' as float";
      if (usedF && ecF == std::errc() && !std::isnan(theirsF)) {
        EXPECT_EQ(mineF, theirsF) << c;
      }
      // A locale whose decimal mark is a comma changes nothing (where the machine has one).
      if (pass == 0 && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) break;
    }
    std::setlocale(LC_NUMERIC, "C");
  }
  double whole = 0;
  EXPECT_TRUE(Parse("0.25", whole));
  EXPECT_EQ(whole, 0.25);
  EXPECT_FALSE(Parse("0.25 ", whole));
  EXPECT_FALSE(Parse("", whole));
}

}  // namespace
