// SPDX-License-Identifier: MIT
// The level report's reading of run reports, its per-level figures and its curve checks, and
// the curve picture it draws.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/AppRun.h"
#include "tests/support/TempDir.h"
#include "tools/levelreport/CurveChart.h"
#include "tools/levelreport/LevelRuns.h"
#include "tools/levelreport/LevelTable.h"

namespace {

using levelreport::LevelRow;
using levelreport::RunResult;

// A good text fills the fields; a bad one must return false, leave finished unset and say why, so
// a broken run can't pass for a lost game.
TEST(LevelReport, ReadsTheRunReportAndRefusesOneWithoutTheShotKeys) {
  RunResult r;
  ASSERT_TRUE(levelreport::LevelRuns::ReadReport(
      R"({"state": "won", "score": 9230, "shotsFired": 7, "shotsAllowed": 20, "level": 1})", r));
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.score, 9230);
  EXPECT_EQ(r.shotsFired, 7);
  EXPECT_EQ(r.shotsAllowed, 20);

  // The first names no shotsFired or shotsAllowed. The third has all four keys but a number where
  // state should be text, so a wrong type is refused as well as a missing key.
  for (const char* bad : {R"({"state": "lost", "score": 10, "shotsLeft": 0})", "not json",
                          R"({"state": 1, "score": 10, "shotsFired": 1, "shotsAllowed": 2})"}) {
    RunResult b;
    EXPECT_FALSE(levelreport::LevelRuns::ReadReport(bad, b)) << bad;
    EXPECT_FALSE(b.finished);
    EXPECT_FALSE(b.error.empty());
  }
}

TEST(LevelReport, SummaryTakesMediansOverFinishedGamesPerPlayerAndCountsStars) {
  LevelRow row;
  row.level = 4;
  row.stars = {100, 1000, 2000};
  const std::vector<RunResult> games = {
      {4, 1, 0, true, true, 900, 10, 20, ""},   {4, 2, 0, true, true, 1500, 12, 20, ""},
      {4, 3, 0, true, true, 2500, 8, 20, ""},   {4, 4, 0, true, false, 300, 20, 20, ""},
      {4, 5, 0, false, false, 0, 0, 0, "hung"}, {5, 1, 0, true, true, 99999, 1, 20, ""},  // another level
      {4, 1, 1, true, false, 200, 20, 20, ""},  {4, 2, 1, true, true, 50, 19, 20, ""},    // the second player
  };
  levelreport::Summarise(games, row);
  const levelreport::PlayerFigures& e = row.expert;
  // The first player has five rows on level 4: the hung one counts under failed and not under
  // runs. The level 5 row must not leak in, or its 99999 would upset the score figures.
  EXPECT_EQ(e.runs, 4);
  EXPECT_EQ(e.failed, 1);
  EXPECT_EQ(e.wins, 3);
  EXPECT_EQ(row.shots, 20);
  // With four games the median is the mean of the middle two: 10/20 and 12/20 give 0.55, and the
  // scores 900 and 1500 give 1200. The lost game counts in both.
  EXPECT_DOUBLE_EQ(e.medianShotsUsed, 0.55);  // 0.4, 0.5, 0.6, 1.0
  EXPECT_EQ(e.medianScore, 1200);             // 300, 900, 1500, 2500
  // Each place counts the won games that reached that star's score: 900, 1500 and 2500 against
  // 100, 1000 and 2000 give 3, 2 and 1. The lost 300 is over 100 but earns no star.
  EXPECT_EQ(e.starRuns, (std::array<int, 3>{3, 2, 1}));
  EXPECT_EQ(e.suggested[0], 1500);  // the median won game earns two stars
  EXPECT_EQ(e.suggested[1], 2500);  // the best fifth three
  EXPECT_LT(e.winBand.low, 0.6);    // 3 of 5: a wide band round 60 %
  EXPECT_GT(e.winBand.high, 0.6);

  ASSERT_TRUE(row.hasHuman);
  EXPECT_EQ(row.human.runs, 2);
  EXPECT_EQ(row.human.wins, 1);
  EXPECT_EQ(row.human.starRuns, (std::array<int, 3>{0, 0, 0})) << "a win under the one-star score counts none";
}

// Figures checked against published tables: the Wilson interval of 8 in 10 at 95 % is
// 0.490-0.943, of 0 in 20 0-0.161; the distribution-free 95 % band for a median of 40 values
// runs from the 14th to the 27th smallest, of 10 values from the 2nd to the 9th.
TEST(LevelReport, BandsMatchTheTextbookFigures) {
  struct WilsonCase {
    int wins, games;
    double low, high;
  };
  // 0 of 20 and 20 of 20 mirror each other (0.161 = 1 - 0.839), and there the band must stop at 0
  // and at 1.
  for (const WilsonCase& c : {WilsonCase{8, 10, 0.490, 0.943}, WilsonCase{0, 20, 0.0, 0.161},
                              WilsonCase{20, 20, 0.839, 1.0}, WilsonCase{20, 40, 0.352, 0.648}}) {
    const levelreport::Band b = levelreport::WilsonBand(c.wins, c.games);
    EXPECT_NEAR(b.low, c.low, 0.001) << c.wins << "/" << c.games;
    EXPECT_NEAR(b.high, c.high, 0.001) << c.wins << "/" << c.games;
  }
  struct MedianCase {
    int n;
    double low, high;  // the ranks, 1-based, of values 1..n given in reverse
  };
  // The values come in descending, so each equals its rank once sorted; without a sort, 40 values
  // would give 27 and 14, the wrong way round. With 5 values even the whole range holds the median
  // only 1 - 2/32 = 93.75 % of the time, so the band can go no wider than 1 to 5.
  for (const MedianCase& c : {MedianCase{40, 14, 27}, MedianCase{10, 2, 9}, MedianCase{5, 1, 5}}) {
    std::vector<double> values;
    for (int v = c.n; v >= 1; --v) values.push_back(v);
    const levelreport::Band b = levelreport::MedianBand(values);
    EXPECT_EQ(b.low, c.low) << c.n;
    EXPECT_EQ(b.high, c.high) << c.n;
  }
  // An empty list must give a zero instead of being indexed.
  EXPECT_EQ(levelreport::MedianBand({}).high, 0);
}

// A negative humanWins leaves hasHuman false, so a row without a human player differs from one
// whose human won nothing. The human gets the same number of runs as the expert.
LevelRow Row(int level, int wins, int runs, double used, int humanWins = -1) {
  LevelRow r;
  r.level = level;
  r.expert.wins = wins;
  r.expert.runs = runs;
  r.expert.medianShotsUsed = used;
  if (humanWins >= 0) {
    r.hasHuman = true;
    r.human.wins = humanWins;
    r.human.runs = runs;
  }
  return r;
}

TEST(LevelReport, CurveChecksFlagLowWinsStepsTheEndsTheHumanCurveAndStars) {
  struct Case {
    const char* what;
    std::vector<LevelRow> rows;
    std::vector<std::string> misses;  // each a part of one expected line
  };
  LevelRow starry = Row(20, 40, 40, 0.5);
  starry.stars = {500, 1000, 2000};
  starry.expert.starRuns = {38, 32, 1};  // two wins under one star, 80 % at two stars, 2.5 % at three
  // The smooth rise sets what must pass: 35 wins of 40, a 7-point step (0.33 to 0.40), and a leap
  // from 0.40 to 0.74 between levels 2 and 49, which shows that steps are judged by level number
  // and not just by list order. Against it, 11 points up or 12 down between neighbouring levels
  // are a miss, as are human wins climbing from 20 to 27 of 40.
  const std::vector<Case> cases = {
      {"a smooth rise",
       {Row(1, 40, 40, 0.33, 38), Row(2, 39, 40, 0.40, 38), Row(49, 36, 40, 0.74, 21), Row(50, 35, 40, 0.75, 20)},
       {}},
      {"too few wins", {Row(11, 33, 40, 0.5)}, {"level 11: the expert won 33 of 40"}},
      {"a step up", {Row(20, 40, 40, 0.40), Row(21, 40, 40, 0.51)}, {"level 21: 51 % of the shots used, a step"}},
      {"a step down", {Row(20, 40, 40, 0.52), Row(21, 40, 40, 0.40)}, {"level 21: 40 % of the shots used, a step"}},
      {"the ends off target", {Row(5, 40, 40, 0.6), Row(46, 40, 40, 0.5)}, {"level 5:", "level 46:"}},
      {"a human curve that rises", {Row(30, 40, 40, 0.6, 20), Row(31, 40, 40, 0.6, 27)}, {"level 31: the human-like"}},
      {"human ends", {Row(1, 40, 40, 0.33, 36), Row(50, 40, 40, 0.75, 10)}, {"level 1: the human", "level 50: the human"}},
      {"stars", {starry}, {"2 won games scored under the one-star", "two stars", "three stars"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> got = levelreport::CurveMisses(c.rows);
    // Stop on a differing count, since the loop below indexes both lists with one counter. The
    // lines must also come in the order listed.
    ASSERT_EQ(got.size(), c.misses.size()) << ::testing::PrintToString(got);
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NE(got[i].find(c.misses[i]), std::string::npos) << got[i];
  }
}

TEST(LevelReport, DrawsTheCurveAsAPngOfTheAskedSize) {
  std::vector<LevelRow> rows;
  for (int level = 1; level <= 50; ++level) {
    // Shots used climb evenly from 0.33 at level 1 to 0.75 at level 50; the integer division steps
    // the human's wins down from 10 to 2 (50 / 6 = 8).
    LevelRow r = Row(level, 9, 10, 0.33 + 0.42 * (level - 1) / 49.0, 10 - level / 6);
    r.expert.medianScore = 5000 + 200 * level;
    r.expert.usedBand = {r.expert.medianShotsUsed - 0.05, r.expert.medianShotsUsed + 0.06};
    r.expert.winBand = levelreport::WilsonBand(9, 10);
    r.human.winBand = levelreport::WilsonBand(r.human.wins, 10);
    r.stars = {400 + 25 * level, 4000 + 200 * level, 6000 + 300 * level};
    rows.push_back(r);
  }
  const std::string path = (std::filesystem::temp_directory_path() / "tovelin-curve-test.png").string();
  ASSERT_TRUE(levelreport::DrawCurve(rows, path, 900, 600));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  // cairo hands back an error surface, not null, when the file is missing or no PNG, so the status
  // is checked before the size.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 900);
  EXPECT_EQ(cairo_image_surface_get_height(png), 600);
  cairo_surface_destroy(png);
  std::filesystem::remove(path);
  EXPECT_FALSE(levelreport::DrawCurve({}, path)) << "nothing to draw";
}

TEST(LevelReport, PlaysLevelsAsGamesAndPrintsTheirRowsTheCsvAndTheCurve) {
  testing_support::TempDir dir;
  const apptest::AppResult r =
      apptest::RunProgram(TOVELIN_LEVEL_REPORT,
                          {"--levels", "1-2", "--first-seed", "7", "--seeds", "2", "--jobs", "2", "--game",
                           TOVELIN_BINARY, "--png", dir.File("curve.png"), "--csv", dir.File("games.csv")},
                          {}, 240);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\n| 1 | First shots"), std::string::npos) << r.out;  // the idea, from the resources
  EXPECT_NE(r.out.find("\n| 2 | "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\n| 3 | "), std::string::npos) << r.out;
  const std::string csv = testing_support::ReadFile(dir.File("games.csv"));
  // A header and eight games: two levels, two players, seeds 7 and 8.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9) << csv;
  // The last level with the second seed shows that both ranges ran to their end; the next check
  // shows that the seeds don't start one below 7.
  EXPECT_NE(csv.find("\n2,human,8,"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("expert,6,"), std::string::npos) << csv;
  EXPECT_EQ(csv.find(",-1,"), std::string::npos) << "every game gave a result: " << csv;
  EXPECT_NE(r.out.find("Seeds 7-8"), std::string::npos) << r.out;
  cairo_surface_t* png = cairo_image_surface_create_from_png(dir.File("curve.png").c_str());
  EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(png);
}

TEST(LevelReport, PlaysTheSkillsItIsGiven) {
  testing_support::TempDir dir;
  const apptest::AppResult r = apptest::RunProgram(
      TOVELIN_LEVEL_REPORT,
      {"--levels", "1", "--seeds", "1", "--jobs", "2", "--game", TOVELIN_BINARY, "--expert", "noise=1",
       "--human", "noise=4,lookahead=off,bounces=off", "--png", dir.File("curve.png")},
      {}, 240);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Only noise was given for the expert, so the two settings left out show up with their default,
  // on.
  EXPECT_NE(r.out.find("expert: noise=1,lookahead=on,bounces=on;"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("human-like: noise=4,lookahead=off,bounces=off."), std::string::npos) << r.out;
}

TEST(LevelReport, RefusesBadOptionsWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--levels", "0-3"},  {"--levels", "9-4"},       {"--seeds", "0"},
      {"--jobs", "x"},      {"--game", "/nonexistent/tovelin"}, {"--frobnicate"},
      {"--first-seed", "-1"}, {"--human", "noise=abc"},  {"--expert", "lookahead=maybe"},
  };
  for (const auto& args : cases) {
    const apptest::AppResult r = apptest::RunProgram(TOVELIN_LEVEL_REPORT, args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    // The program's own prefix tells a reasoned refusal from some other failure that happens to
    // exit with 2.
    EXPECT_NE(r.err.find("level_report:"), std::string::npos) << r.err;
  }
}

}  // namespace
