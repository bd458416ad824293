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

TEST(LevelReport, ReadsTheRunReportAndRefusesOneWithoutTheShotKeys) {
  RunResult r;
  ASSERT_TRUE(levelreport::LevelRuns::ReadReport(
      R"({"state": "won", "score": 9230, "shotsFired": 7, "shotsAllowed": 20, "level": 1})", r));
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.won);
  EXPECT_EQ(r.score, 9230);
  EXPECT_EQ(r.shotsFired, 7);
  EXPECT_EQ(r.shotsAllowed, 20);

  for (const char* bad : {R"({"state": "lost", "score": 10, "shotsLeft": 0})", "not json",
                          R"({"state": 1, "score": 10, "shotsFired": 1, "shotsAllowed": 2})"}) {
    RunResult b;
    EXPECT_FALSE(levelreport::LevelRuns::ReadReport(bad, b)) << bad;
    EXPECT_FALSE(b.finished);
    EXPECT_FALSE(b.error.empty());
  }
}

TEST(LevelReport, SummaryTakesMediansOverFinishedGamesAndCountsStars) {
  LevelRow row;
  row.level = 4;
  row.stars = {100, 1000, 2000};
  const std::vector<RunResult> games = {
      {4, 1, true, true, 900, 10, 20, ""},   {4, 2, true, true, 1500, 12, 20, ""},
      {4, 3, true, true, 2500, 8, 20, ""},   {4, 4, true, false, 300, 20, 20, ""},
      {4, 5, false, false, 0, 0, 0, "hung"}, {5, 1, true, true, 99999, 1, 20, ""},  // another level
  };
  levelreport::Summarise(games, row);
  EXPECT_EQ(row.runs, 4);
  EXPECT_EQ(row.failed, 1);
  EXPECT_EQ(row.wins, 3);
  EXPECT_EQ(row.shots, 20);
  EXPECT_DOUBLE_EQ(row.medianShotsUsed, 0.55);  // 0.4, 0.5, 0.6, 1.0
  EXPECT_EQ(row.medianScore, 1200);             // 300, 900, 1500, 2500
  EXPECT_EQ(row.starRuns, (std::array<int, 3>{3, 2, 1}));
  EXPECT_EQ(row.suggested[0], 1500);  // the median won game earns two stars
  EXPECT_EQ(row.suggested[1], 2500);  // the best fifth three
}

LevelRow Row(int level, int wins, int runs, double used) {
  LevelRow r;
  r.level = level;
  r.wins = wins;
  r.runs = runs;
  r.medianShotsUsed = used;
  return r;
}

TEST(LevelReport, CurveChecksFlagLowWinsSpikesWalkoversAndTheEnds) {
  struct Case {
    const char* what;
    std::vector<LevelRow> rows;
    std::vector<std::string> misses;  // each a part of one expected line
  };
  const std::vector<Case> cases = {
      {"a smooth rise", {Row(1, 10, 10, 0.33), Row(2, 9, 10, 0.40), Row(50, 8, 10, 0.74)}, {}},
      {"too few wins", {Row(11, 7, 10, 0.5)}, {"level 11: won 7 of 10"}},
      {"a spike", {Row(20, 10, 10, 0.40), Row(21, 10, 10, 0.56)}, {"level 21: 56 % of the shots used, a spike"}},
      {"a walkover after level 10", {Row(10, 10, 10, 0.2), Row(11, 10, 10, 0.3)}, {"level 11: a walkover"}},
      {"the ends off target", {Row(1, 10, 10, 0.6), Row(50, 10, 10, 0.5)}, {"level 1:", "level 50:"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> got = levelreport::CurveMisses(c.rows);
    ASSERT_EQ(got.size(), c.misses.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NE(got[i].find(c.misses[i]), std::string::npos) << got[i];
  }
}

TEST(LevelReport, DrawsTheCurveAsAPngOfTheAskedSize) {
  std::vector<LevelRow> rows;
  for (int level = 1; level <= 50; ++level) {
    LevelRow r = Row(level, 9, 10, 0.33 + 0.42 * (level - 1) / 49.0);
    r.medianScore = 5000 + 200 * level;
    r.stars = {400 + 25 * level, 4000 + 200 * level, 6000 + 300 * level};
    rows.push_back(r);
  }
  const std::string path = (std::filesystem::temp_directory_path() / "tovelin-curve-test.png").string();
  ASSERT_TRUE(levelreport::DrawCurve(rows, path, 900, 600));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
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
                          {"--levels", "1-2", "--seeds", "2", "--jobs", "2", "--game", TOVELIN_BINARY, "--png",
                           dir.File("curve.png"), "--csv", dir.File("games.csv")},
                          {}, 240);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\n| 1 | First shots"), std::string::npos) << r.out;  // the idea, from the resources
  EXPECT_NE(r.out.find("\n| 2 | "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("\n| 3 | "), std::string::npos) << r.out;
  const std::string csv = testing_support::ReadFile(dir.File("games.csv"));
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5) << csv;  // a header and four games
  EXPECT_EQ(csv.find(",-1,"), std::string::npos) << "every game gave a result: " << csv;
  cairo_surface_t* png = cairo_image_surface_create_from_png(dir.File("curve.png").c_str());
  EXPECT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(png);
}

TEST(LevelReport, RefusesBadOptionsWithStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--levels", "0-3"}, {"--levels", "9-4"}, {"--seeds", "0"}, {"--jobs", "x"}, {"--game", "/nonexistent/tovelin"},
      {"--frobnicate"},
  };
  for (const auto& args : cases) {
    const apptest::AppResult r = apptest::RunProgram(TOVELIN_LEVEL_REPORT, args);
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_NE(r.err.find("level_report:"), std::string::npos) << r.err;
  }
}

}  // namespace
