// The auto-player's skill: how it is written on command lines, and that a shaky, short-sighted
// player plays the same level worse than the expert, yet the same seed replays it exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/AppRun.h"
#include "tests/support/TempDir.h"
#include "tools/autoplay/Skill.h"

namespace {

using tools::Skill;

TEST(Skill, ReadsPresetsAndSettingListsAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    Skill skill;
  };
  const Case cases[] = {
      {"expert", true, {0, true, true}},
      {"human", true, {2.5f, false, true}},
      {"noise=1.5", true, {1.5f, true, true}},
      {"noise=3,lookahead=off,bounces=off", true, {3, false, false}},
      {"bounces=no,lookahead=yes", true, {0, true, false}},
      {"", false, {}},
      {"noise=", false, {}},
      {"noise=-1", false, {}},
      {"noise=31", false, {}},
      {"noise=2x", false, {}},
      {"noise=nan", false, {}},
      {"lookahead=maybe", false, {}},
      {"speed=3", false, {}},
      {"Expert", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    const std::optional<Skill> s = Skill::Parse(c.text, error);
    ASSERT_EQ(s.has_value(), c.ok) << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(*s, c.skill);
    // What the level report hands the game reads back as the same skill.
    EXPECT_EQ(Skill::Parse(s->ToString(), error), *s);
  }
}

TEST(Skill, TheCommandLineTakesItWithTheAutoPlayerOnly) {
  const apptest::AppResult alone = apptest::RunApp({"--headless", "--level", "1", "--skill", "human"});
  EXPECT_EQ(alone.exitCode, 2);
  EXPECT_NE(alone.err.find("use it with --autoplay"), std::string::npos) << alone.err;
  const apptest::AppResult bad = apptest::RunApp({"--headless", "--level", "1", "--autoplay", "--skill", "noise=99"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--skill: noise wants degrees from 0 to 30"), std::string::npos) << bad.err;
}

struct Shots {
  int fired = 0;
  std::string report;
};

Shots Play(const std::string& skill, int seed) {
  testing_support::TempDir dir;
  const std::string report = dir.File("r.json");
  const apptest::AppResult r =
      apptest::RunApp({"--headless", "--level", "2", "--autoplay", "--skill", skill, "--seed", std::to_string(seed),
                       "--data-dir", dir.File("data"), "--report", report},
                      120);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  Shots s;
  s.report = apptest::ReadFile(report);
  s.fired = static_cast<int>(apptest::JsonNumber(s.report, "shotsFired").value_or(0));
  return s;
}

TEST(Skill, AShakyHandNeedsMoreShotsAndASeedStillReplaysTheGame) {
  int expert = 0, human = 0;
  for (int seed = 1; seed <= 3; ++seed) {
    expert += Play("expert", seed).fired;
    human += Play("human", seed).fired;
  }
  // A shaky hand that never weighs the waiting bubble needs clearly more shots for the same board.
  EXPECT_GT(human, expert + 6) << "expert " << expert << ", human-like " << human;
  const Shots a = Play("noise=2,lookahead=off,bounces=off", 4), b = Play("noise=2,lookahead=off,bounces=off", 4);
  EXPECT_EQ(a.report, b.report);
}

}  // namespace
