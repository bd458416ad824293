// SPDX-License-Identifier: MIT
#include "data/PrefsValue.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/NumberText.h"

namespace Utilities::PrefsFormat {
namespace {

// Converts typed preference values to the text stored in the preference file and back. On saving,
// PlayerPrefs passes the result of ToText through Escape; on loading it runs Unescape first and
// then FromText, which picks a parser by type name. The number and boolean parsers ignore
// surrounding blanks but must consume the whole remaining text, and anything else gives nullopt,
// so the caller can skip that entry.
bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// " +42 " reads as 42. "+-5" keeps its plus sign and so fails in from_chars, "12x" fails because
// the end is not reached, and "2147483648" is out of range for 32 bits.
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
  text = Trim(text);
  // from_chars rejects a leading '+', which the file format's readers accept.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The sign is taken off first, so the infinity names need no signed variants and "-0" keeps its
// sign. A second sign, as in "--1", is refused before the number parser sees it.
std::optional<float> ParseFloat(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (EqualsIgnoreCase(body, "infinity") || EqualsIgnoreCase(body, "inf") || body == "\xE2\x88\x9E") {
    return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  }
  if (EqualsIgnoreCase(body, "nan")) return std::numeric_limits<float>::quiet_NaN();
  if (body.empty() || body.front() == '+' || body.front() == '-') return std::nullopt;
  float value = 0;
  if (!engine::number::Parse(body, value)) return std::nullopt;
  return negative ? -value : value;
}

std::string FloatText(float f) {
  if (std::isnan(f)) return "NaN";
  if (std::isinf(f)) return f < 0 ? "-Infinity" : "Infinity";
  std::string s = engine::number::Format(f);
  for (char& ch : s) {
    if (ch == 'e') ch = 'E';
  }
  return s;
}

// The search resumes after each hit in the source text, so inserted text is never scanned again
// and doubling a backslash ends. `from` must not be empty, or the loop would never advance.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    size_t hit = text.find(from, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace

// The names follow the order of the variant's alternatives, as do the cases in ToText; changing
// that order means changing both.
std::string_view TypeName(const PrefsValue& value) {
  static constexpr std::string_view names[] = {kStringType, kInt32Type, kBooleanType, kSingleType, kInt64Type};
  return names[value.index()];
}

std::string ToText(const PrefsValue& value) {
  switch (value.index()) {
    case 0: return std::get<std::string>(value);
    case 1: return std::to_string(std::get<std::int32_t>(value));
    case 2: return std::get<bool>(value) ? "True" : "False";
    case 3: return FloatText(std::get<float>(value));
    default: return std::to_string(std::get<std::int64_t>(value));
  }
}

bool IsKnownType(std::string_view typeName) {
  return typeName == kStringType || typeName == kInt32Type || typeName == kBooleanType || typeName == kSingleType ||
         typeName == kInt64Type;
}

// Strings are taken exactly as given, blanks included. Booleans accept "true" and "false" in any
// letter case, but not "1" or "0".
std::optional<PrefsValue> FromText(std::string_view typeName, std::string_view text) {
  if (typeName == kStringType) return PrefsValue(std::string(text));
  if (typeName == kInt32Type) {
    if (auto v = ParseInteger<std::int32_t>(text)) return PrefsValue(*v);
    return std::nullopt;
  }
  if (typeName == kInt64Type) {
    if (auto v = ParseInteger<std::int64_t>(text)) return PrefsValue(*v);
    return std::nullopt;
  }
  if (typeName == kSingleType) {
    if (auto v = ParseFloat(text)) return PrefsValue(*v);
    return std::nullopt;
  }
  if (typeName == kBooleanType) {
    std::string_view t = Trim(text);
    if (EqualsIgnoreCase(t, "true")) return PrefsValue(true);
    if (EqualsIgnoreCase(t, "false")) return PrefsValue(false);
    return std::nullopt;
  }
  return std::nullopt;
}

// Backslashes are doubled first; done later, this would also double the ones added before ';' and
// ':'.
std::string Escape(std::string_view text) {
  std::string out = ReplaceAll(text, "\\", "\\\\");
  out = ReplaceAll(out, ";", "\\;");
  return ReplaceAll(out, ":", "\\:");
}

// Undoes Escape: a\;b is stored as a\\\;b, the first pass turns that into a\\;b, and the last
// gives a\;b again.
std::string Unescape(std::string_view text) {
  std::string out = ReplaceAll(text, "\\;", ";");
  out = ReplaceAll(out, "\\:", ":");
  return ReplaceAll(out, "\\\\", "\\");
}

}  // namespace Utilities::PrefsFormat
