#pragma once
// How well the auto-player plays: a model of a player for measuring levels. The expert aims
// exactly, weighs the waiting bubble against the loaded one (and swaps when it is better) and
// banks shots off the walls; a person's hand shakes by a few degrees, and most people look
// only at the bubble they are about to fire.
//
// Written on command lines as a preset name ("expert", "human") or as a list of settings,
// "noise=2.5,lookahead=off,bounces=on"; settings a list leaves out keep the expert's value.
#include <optional>
#include <string>

namespace tools {

struct Skill {
  // Standard deviation, in degrees, of the error added to each aimed shot (0: exact).
  float aimNoiseDegrees = 0;
  // Compares the waiting bubble with the loaded one and swaps them when the waiting one fits.
  bool lookAhead = true;
  // Considers shots that bounce off a side wall; without it only straight shots are aimed.
  bool planBounces = true;

  static Skill Expert() { return {}; }
  // The human-like player of the level report: 2.5 degrees of aim noise, no look-ahead.
  static Skill HumanLike() { return {2.5f, false, true}; }

  // Reads a preset name or a settings list; none, with `error` set, when the text is not one.
  static std::optional<Skill> Parse(const std::string& text, std::string& error);
  // The settings list that Parse reads back as this skill.
  std::string ToString() const;

  friend bool operator==(const Skill&, const Skill&) = default;
};

}  // namespace tools
