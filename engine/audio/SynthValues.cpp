// SPDX-License-Identifier: MIT
#include "engine/audio/SynthValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/platform/NumberText.h"

namespace engine::synth {

// Turns the text of a recipe line into values: the line is cut into words, and each parser takes
// one piece of text and returns false when it does not fit. Decimal numbers go through
// ParseNumber, so infinities and NaN are refused in lists, frequencies, cutoffs and times alike.
// The words are views into the caller's line and last only as long as its text.
std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size() || line[i] == '#') break;  // '#' opening a word is a comment
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

bool ParseNumber(std::string_view s, double& out) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  double value = 0.0;
  if (!number::Parse(s, value) || !std::isfinite(value)) return false;
  out = value;
  return true;
}

bool ParseFloat(std::string_view s, float& out) {
  double d = 0.0;
  if (!ParseNumber(s, d)) return false;
  out = static_cast<float>(d);
  return true;
}

// Splits "a,b,c" into numbers.
bool ParseList(std::string_view s, std::vector<double>& out) {
  out.clear();
  while (true) {
    size_t comma = s.find(',');
    double v = 0.0;
    // An empty item fails here, so "", "1,,2" and "1,2," are all refused; the numbers read before
    // the bad one stay in `out`.
    if (!ParseNumber(s.substr(0, comma), v)) return false;
    out.push_back(v);
    if (comma == std::string_view::npos) return true;
    s.remove_prefix(comma + 1);
  }
}

// Twelve notes to a doubling: 440 gives 69, 880 gives 81. The logarithm needs hz above zero, which
// ParsePitch checks first.
static float HzToMidi(double hz) { return static_cast<float>(69.0 + 12.0 * std::log2(hz / 440.0)); }

bool ParsePitch(std::string_view s, float& midi) {
  if (s.size() > 2 && (s.substr(s.size() - 2) == "hz" || s.substr(s.size() - 2) == "Hz")) {
    double hz = 0.0;
    if (!ParseNumber(s.substr(0, s.size() - 2), hz) || hz <= 0.0) return false;
    midi = HzToMidi(hz);
    return true;
  }
  // Semitones above C, where the octave number changes; so A and B, at 9 and 11, are the highest
  // of their octave.
  static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
  int semitone = kSemitone[s[0] - 'A'];
  size_t i = 1;
  if (s[i] == '#') {
    ++semitone;
    ++i;
  } else if (s[i] == 'b') {
    --semitone;
    ++i;
  }
  int octave = 0;
  auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + s.size(), octave);
  if (ec != std::errc() || ptr != s.data() + s.size() || i == s.size() || octave < -1 || octave > 9) { return false; }
  // A4 is 12 * 5 + 9 = 69. A flat C may go below its octave: Cb4 is 60 - 1 = 59, the same note as
  // B3.
  midi = static_cast<float>(12 * (octave + 1) + semitone);
  return true;
}

namespace {

bool ParseOneCutoff(std::string_view s, float& value, bool& keyTracked) {
  keyTracked = !s.empty() && s.back() == 'x';
  // "4x" leaves "4" with the flag set; a lone "x" leaves nothing and is refused.
  if (keyTracked) s.remove_suffix(1);
  return ParseFloat(s, value) && value > 0.0f;
}

}  // namespace

bool ParseCutoff(std::string_view s, SynthCutoff& c) {
  size_t arrow = s.find('>');
  if (!ParseOneCutoff(s.substr(0, arrow), c.from, c.fromKeyTracked)) return false;
  if (arrow == std::string_view::npos) {
    // Without an arrow the cutoff stays put: both ends are the same.
    c.to = c.from;
    c.toKeyTracked = c.fromKeyTracked;
    return true;
  }
  return ParseOneCutoff(s.substr(arrow + 1), c.to, c.toKeyTracked);
}

bool ValidName(std::string_view s) {
  if (s.empty() || !(s[0] >= 'a' && s[0] <= 'z')) return false;
  if (s == "x" || s == "o") return false;
  return std::all_of(s.begin(), s.end(), [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_';
  });
}

bool ParseTime(std::string_view s, double tempo, int meter, double& seconds) {
  size_t unitAt = 0;
  // An exponent is not part of the number: "1e3" stops at "e3", which is no unit, and fails.
  while (unitAt < s.size() && ((s[unitAt] >= '0' && s[unitAt] <= '9') || s[unitAt] == '.' || s[unitAt] == '/' ||
                               s[unitAt] == '-' || s[unitAt] == '+')) {
    ++unitAt;
  }
  std::string_view number = s.substr(0, unitAt);
  std::string_view unit = s.substr(unitAt);
  double value = 0.0;
  size_t slash = number.find('/');
  if (slash == std::string_view::npos) {
    if (!ParseNumber(number, value)) return false;
  } else {
    double num = 0.0, den = 0.0;
    if (!ParseNumber(number.substr(0, slash), num) || !ParseNumber(number.substr(slash + 1), den) || den == 0.0) {
      return false;
    }
    value = num / den;
  }
  // Tempo is in beats per minute and must not be zero. At 120 a beat lasts 0.5 s, so "1/2beat" is
  // 0.25 s and "1bar" in a meter of 4 is 2 s.
  const double beat = 60.0 / tempo;
  if (unit.empty() || unit == "s") {
    seconds = value;
  } else if (unit == "ms") {
    seconds = value / 1000.0;
  } else if (unit == "beat" || unit == "beats") {
    seconds = value * beat;
  } else if (unit == "bar" || unit == "bars") {
    seconds = value * beat * meter;
  } else {
    return false;
  }
  return true;
}

}  // namespace engine::synth
