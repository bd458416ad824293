// SPDX-License-Identifier: MIT
#include "engine/platform/NumberText.h"

#include <fmt/format.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace engine::number {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithWord(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (Lower(text[at + i]) != word[i]) return false;
  return true;
}

// The length of the number at the start of `text` in from_chars' general grammar, 0 if none.
// Only this span is handed to strtod, so strtod's extras (spaces, '+', hex) never get in.
size_t NumberLength(std::string_view text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  if (StartsWithWord(text, i, "infinity")) return i + 8;
  if (StartsWithWord(text, i, "inf")) return i + 3;
  if (StartsWithWord(text, i, "nan")) {
    i += 3;
    // "nan(chars)": the payload is read and dropped, as from_chars does.
    if (i < text.size() && text[i] == '(') {
      size_t j = i + 1;
      while (j < text.size() && (IsDigit(text[j]) || text[j] == '_' || (Lower(text[j]) >= 'a' && Lower(text[j]) <= 'z')))
        ++j;
      if (j < text.size() && text[j] == ')') i = j + 1;
    }
    return i;
  }
  size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;  // an 'e' with no digits after it is not part of the number
    }
  }
  return i;
}

locale_t CLocale() {
  // Made once and never freed: the game reads numbers until it exits.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

double StrTo(const char* s, char** end, double) { return strtod_l(s, end, CLocale()); }
float StrTo(const char* s, char** end, float) { return strtof_l(s, end, CLocale()); }

template <class T>
size_t ParsePrefixOf(std::string_view text, T& out) {
  const size_t length = NumberLength(text);
  if (length == 0) return 0;
  // A short number fits the stack; a longer one (hundreds of digits) is rare enough to allocate.
  char small[64];
  std::string large;
  const char* s = small;
  if (length < sizeof small) {
    text.copy(small, length);
    small[length] = '\0';
  } else {
    large.assign(text.substr(0, length));
    s = large.c_str();
  }
  char* end = nullptr;
  errno = 0;
  const T value = StrTo(s, &end, T{});
  if (end != s + length) return 0;
  // Out of range: too large, or a nonzero number lost to zero. Subnormal results are kept.
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return 0;
  out = value;
  return length;
}

template <class T>
bool ParseWhole(std::string_view text, T& out) {
  T value{};
  const size_t used = ParsePrefixOf(text, value);
  if (used == 0 || used != text.size()) return false;
  out = value;
  return true;
}

// Builds the shorter of plain and exponent notation from the shortest round-trip text fmt
// writes (fmt picks one notation by the exponent's size alone, which is not always the shorter).
// Plain notation of a whole number longer than its shortest digits spells out the value's
// exact digits rather than padding with zeros, as the standard library does.
template <class T>
std::string Shortest(T value) {
  const std::string shortest = fmt::format("{}", value);
  std::string_view s = shortest;
  std::string sign;
  if (!s.empty() && s.front() == '-') {
    sign = "-";
    s.remove_prefix(1);
  }
  if (s == "inf" || s == "nan") return sign + std::string(s);
  // Digits without the point, and the exponent of the first digit.
  std::string digits;
  int pointAt = -1;
  int exponent = 0;
  size_t i = 0;
  for (; i < s.size() && s[i] != 'e'; ++i) {
    if (s[i] == '.') pointAt = static_cast<int>(digits.size());
    else digits += s[i];
  }
  if (i < s.size()) exponent = std::atoi(std::string(s.substr(i + 1)).c_str());
  if (pointAt < 0) pointAt = static_cast<int>(digits.size());
  size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return sign + "0";
  exponent += pointAt - 1 - static_cast<int>(lead);
  digits = digits.substr(lead);
  digits.erase(digits.find_last_not_of('0') + 1);
  const int n = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (n > 1) scientific += "." + digits.substr(1);
  scientific += fmt::format("e{}{:02d}", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);

  std::string plain;
  if (exponent < 0) {
    plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  } else if (n <= exponent + 1) {
    // Its length is known without writing it, and the exact digits are slow for huge values.
    if (static_cast<size_t>(exponent + 1) > scientific.size()) return sign + scientific;
    plain = fmt::format("{:.0f}", std::fabs(value));
  } else {
    plain = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
  }
  return sign + (plain.size() <= scientific.size() ? plain : scientific);
}

}  // namespace

size_t ParsePrefix(std::string_view text, double& out) { return ParsePrefixOf(text, out); }
size_t ParsePrefix(std::string_view text, float& out) { return ParsePrefixOf(text, out); }
bool Parse(std::string_view text, double& out) { return ParseWhole(text, out); }
bool Parse(std::string_view text, float& out) { return ParseWhole(text, out); }

std::string Format(double value) { return Shortest(value); }
std::string Format(float value) { return Shortest(value); }

}  // namespace engine::number
