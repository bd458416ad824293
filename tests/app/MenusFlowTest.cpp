// SPDX-License-Identifier: MIT
// The game from its front door, as outside checks see it: each screen opened by --scene comes
// to rest and reports what it shows, two back presses on the home screen quit, and a whole
// round through `press` — home, map, level 1's dialog, play, an auto-played win, next: the map
// with the icon moved on to level 2 and its dialog, home again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/AppRun.h"

namespace apptest {
namespace {

using testing_support::TempDir;

nlohmann::json RunGame(const TempDir& dir, std::vector<std::string> args, const std::string& script = "",
                       std::string* log = nullptr) {
  args.insert(args.end(), {"--headless", "--data-dir", dir.File("data"), "--report", dir.File("r.json")});
  if (!script.empty()) {
    WriteFile(dir.File("script.txt"), script);
    args.insert(args.end(), {"--input", dir.File("script.txt")});
  }
  AppResult r = RunApp(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (log) *log = r.err;
  return nlohmann::json::parse(ReadFile(dir.File("r.json")), nullptr, false);
}

TEST(MenusFlowTest, EachScreenComesToRestAndReportsWhatItShows) {
  {
    TempDir dir;
    const nlohmann::json home = RunGame(dir, {});
    EXPECT_EQ(home["scene"], "HomeScene");
    EXPECT_EQ(home["ended"], "rest");
    EXPECT_EQ(home["loadPercent"], 100);
    EXPECT_EQ(home["menuShown"], true);
    EXPECT_FALSE(home.contains("starCounter"));
  }
  {
    TempDir dir;
    const nlohmann::json map = RunGame(dir, {"--scene", "LevelSelect"});
    EXPECT_EQ(map["scene"], "LevelSelect");
    EXPECT_EQ(map["ended"], "rest");
    EXPECT_EQ(map["starCounter"], "0/150");
    EXPECT_EQ(map["clickableLevels"], 1);
    EXPECT_EQ(map["iconLevel"], 1);
    EXPECT_EQ(map["viewY"], 0);
    EXPECT_TRUE(map["dialogLevel"].is_null());
    EXPECT_FALSE(map.contains("menuShown"));
  }
  {
    TempDir dir;
    const nlohmann::json game = RunGame(dir, {"--scene", "GameScene", "--frames", "30"});
    EXPECT_EQ(game["scene"], "GameScene");
    EXPECT_EQ(game["level"], 1);
    EXPECT_EQ(game["ended"], "frames");
  }
}

TEST(MenusFlowTest, TwoBackPressesOnTheHomeScreenQuitOneShowsTheHint) {
  TempDir dir;
  const nlohmann::json quit = RunGame(dir, {}, "200 back\n205 back\n");
  EXPECT_EQ(quit["ended"], "quit");
  EXPECT_LT(quit["frames"].get<int>(), 230);
  TempDir other;
  std::string log;
  const nlohmann::json stayed = RunGame(other, {"--frames", "400"}, "200 back\n", &log);
  EXPECT_EQ(stayed["ended"], "frames");
  EXPECT_EQ(stayed["scene"], "HomeScene");
  EXPECT_THAT(log, ::testing::HasSubstr("Toast: \"Press Back Key Again to Exit\""));
  // Again, at a normal pace, while the hint is up: out.
  TempDir third;
  const nlohmann::json again = RunGame(third, {"--frames", "400"}, "200 back\n260 back\n");
  EXPECT_EQ(again["ended"], "quit");
}

TEST(MenusFlowTest, AWholeRoundThroughPress) {
  const std::string toTheMap =
      "1 press GotoLevelScene\n"
      "1 press Select1\n"
      "1 press PlayGame\n"
      "# the auto-player wins the level; the win panel's next button leads to the map\n"
      "1 press NextLevel\n";
  TempDir dir;
  const nlohmann::json map = RunGame(dir, {"--autoplay"}, toTheMap);
  EXPECT_EQ(map["scene"], "LevelSelect");
  EXPECT_EQ(map["ended"], "rest");
  EXPECT_EQ(map["iconLevel"], 2);       // glided from level 1 to the level just unlocked
  EXPECT_EQ(map["dialogLevel"], "02");  // and the next level's dialog opened once it was there
  EXPECT_EQ(map["clickableLevels"], 2);
  const std::string stars = map["starCounter"];
  EXPECT_NE(stars, "0/150");
  EXPECT_THAT(stars, ::testing::EndsWith("/150"));

  TempDir again;
  const nlohmann::json home =
      RunGame(again, {"--autoplay"}, toTheMap + "1 press ClosePlayDialog\n1 press BackToHomeScene\n");
  EXPECT_EQ(home["scene"], "HomeScene");
  EXPECT_EQ(home["menuShown"], true);
  EXPECT_EQ(home["ended"], "rest");
}

// A phone has no mouse: every control of the round answers a finger, the map's level button
// too, and closing the pause panel by a finger fires nothing.
TEST(MenusFlowTest, AFingerPressesEveryControlOfARound) {
  const std::string round =
      "1 tap GotoLevelScene\n"
      "1 tap Select1\n"
      "1 tap PlayGame\n"
      "1 tap PauseGame\n"
      "1 tap OpenSetting\n"
      "1 tap ToggleReduceMotion\n"
      "1 tap CloseSetting\n"
      "1 tap PauseGame\n";
  TempDir dir;
  const nlohmann::json game = RunGame(dir, {}, round);
  EXPECT_EQ(game["scene"], "GameScene");
  EXPECT_EQ(game["level"], 1);
  EXPECT_EQ(game["state"], "live");
  EXPECT_EQ(game["shotsFired"], 0);
  EXPECT_EQ(game["ended"], "rest");
}

}  // namespace
}  // namespace apptest
