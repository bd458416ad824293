// SPDX-License-Identifier: MIT
#pragma once
// Floating-point numbers to and from text, the same on every platform and in every locale.
//
// Every reader and writer of decimal numbers in the game's files (sound recipes, preference
// files, SVG sizes) goes through these, never through std::from_chars/to_chars for floats (not
// every standard library has them) nor through the locale-dependent strtod/printf family.
//
// Parsing accepts what std::from_chars accepts in its general format: an optional '-', then
// decimal digits with an optional '.' and exponent, or "inf"/"infinity"/"nan" (any case).
// It rejects leading spaces, a leading '+' and hexadecimal; callers that allow those strip
// them first. A value too large for the type, or a nonzero one that rounds to zero, fails.
//
// Formatting writes the shortest text that reads back to the same value, as std::to_chars
// with no format does: plain or exponent notation, whichever is shorter (plain on a tie),
// exponents as "e+10"/"e-05", "inf", "-inf" and "nan" for the special values.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::number {

// Parses the longest number at the start of `text`. Returns the count of characters used,
// 0 when `text` does not start with a number (then `out` is unchanged).
size_t ParsePrefix(std::string_view text, double& out);
size_t ParsePrefix(std::string_view text, float& out);

// Parses `text` as one number with nothing after it.
bool Parse(std::string_view text, double& out);
bool Parse(std::string_view text, float& out);

std::string Format(double value);
std::string Format(float value);

}  // namespace engine::number
