// SPDX-License-Identifier: MIT
#pragma once
// The typed values of the preference file store and their text forms in the file.
// Five types, named in the file as "System.String", "System.Int32", "System.Boolean",
// "System.Single" and "System.Int64".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Utilities {

// Alternatives in the order of their type names above.
using PrefsValue = std::variant<std::string, std::int32_t, bool, float, std::int64_t>;

namespace PrefsFormat {

inline constexpr std::string_view kStringType = "System.String";
inline constexpr std::string_view kInt32Type = "System.Int32";
inline constexpr std::string_view kBooleanType = "System.Boolean";
inline constexpr std::string_view kSingleType = "System.Single";
inline constexpr std::string_view kInt64Type = "System.Int64";

std::string_view TypeName(const PrefsValue& value);
// Integers in decimal, booleans "True"/"False", floats in shortest round-trip form
// ("Infinity", "-Infinity", "NaN" when not finite), strings as they are.
std::string ToText(const PrefsValue& value);

bool IsKnownType(std::string_view typeName);
// The value of `text` read as `typeName`; nullopt when the name is unknown or the text does
// not convert. Numbers may carry blanks around them and a sign; booleans are "true"/"false"
// in any letter case.
std::optional<PrefsValue> FromText(std::string_view typeName, std::string_view text);

// Backslashes doubled, then ";" and ":" preceded by a backslash.
std::string Escape(std::string_view text);
// The reverse: "\;" -> ";", then "\:" -> ":", then "\\" -> "\".
std::string Unescape(std::string_view text);

}  // namespace PrefsFormat
}  // namespace Utilities
