/*
 * Turns a skill's text form into its values and back. A preset name must be the whole text;
 * otherwise the text is split at commas and each key=value item overwrites one field of a default
 * skill, so unnamed settings keep their defaults and a repeated key takes its last value. The
 * first bad item ends the parse with no skill and a message in error. ToString writes all three
 * settings in the form Parse reads.
 */
#include "tools/autoplay/Skill.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tools {
namespace {

bool ParseSwitch(const std::string& v, bool& out) {
  if (v == "on" || v == "yes" || v == "1") return out = true, true;
  if (v == "off" || v == "no" || v == "0") return out = false, true;
  return false;
}

}  // namespace

std::optional<Skill> Skill::Parse(const std::string& text, std::string& error) {
  if (text == "expert") return Expert();
  if (text == "human") return HumanLike();
  Skill s;
  std::istringstream in(text);
  std::string item;
  bool any = false;
  while (std::getline(in, item, ',')) {
    const size_t eq = item.find('=');
    const std::string key = item.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
    if (key == "noise") {
      char* end = nullptr;
      // end stays null for an empty value, so the check below must test for that before it reads
      // *end. strtof also accepts "nan" and "inf"; nan would slip past both range comparisons,
      // hence isfinite.
      const float n = value.empty() ? -1.f : std::strtof(value.c_str(), &end);
      // More than 30 degrees of noise is no longer aiming at all.
      if (value.empty() || *end != '\0' || !std::isfinite(n) || n < 0 || n > 30) {
        error = "noise wants degrees from 0 to 30, not '" + value + "'";
        return std::nullopt;
      }
      s.aimNoiseDegrees = n;
    } else if (key == "lookahead" || key == "bounces") {
      bool& flag = key == "lookahead" ? s.lookAhead : s.planBounces;
      if (!ParseSwitch(value, flag)) {
        error = key + " wants on or off, not '" + value + "'";
        return std::nullopt;
      }
    } else {
      error = "a skill is expert, human or a list like noise=2.5,lookahead=off,bounces=on; not '" + text + "'";
      return std::nullopt;
    }
    any = true;
  }
  if (!any) {
    error = "a skill is expert, human or a list like noise=2.5,lookahead=off,bounces=on; not '" + text + "'";
    return std::nullopt;
  }
  return s;
}

std::string Skill::ToString() const {
  return fmt::format("noise={},lookahead={},bounces={}", aimNoiseDegrees, lookAhead ? "on" : "off",
                     planBounces ? "on" : "off");
}

}  // namespace tools
