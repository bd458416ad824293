// SPDX-License-Identifier: MIT
// The auto-player on the shipped levels 1-50, each game on a fresh headless engine with the
// real game screen, stepped as fast as it goes: it wins each level within its shots for at
// least three of five seeds (one test per level, so ctest spreads them over the cores; the
// level report holds the 40-seed curve goals); the human-like player wins most games of the
// first levels and fewer of the last; and in endless mode it gets through the first stage for
// at least four of five. A sanitized build (several times slower) plays one seed per level
// and checks that the game comes to its end cleanly; the win rates are the normal build's checks.
// The first seed's game is also mixed down: its effects over the music keep headroom.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/GlobalData.h"
#include "gameplay/GameplayController.h"
#include "tests/support/ClassState.h"
#include "tests/support/GameScreen.h"
#include "tests/support/MixDown.h"
#include "tests/support/TestEngine.h"
#include "tools/autoplay/AutoPlayer.h"

#if defined(__SANITIZE_ADDRESS__)
#define TOVELIN_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOVELIN_TEST_SANITIZED 1
#endif
#endif

namespace {

#ifdef TOVELIN_TEST_SANITIZED
constexpr int kSeeds = 1;
#else
constexpr int kSeeds = 5;
#endif
constexpr int kWinsNeeded = kSeeds == 5 ? 3 : 0;
// Far more than any level takes (the longest play three minutes, end sequence included).
constexpr int kMaxFrames = 60 * 240;

struct Game {
  int result = 0;  // 1 won, 2 lost, 0 unfinished
  int score = 0;
  int shots = 0;
  int shotsAllowed = 0;
  long long frames = 0;
  // The loudest moment of the game's effects and the game music's own peak (1 at full scale),
  // measured on the first seed only.
  float effectsPeak = 0, musicPeak = 0;
};

// One game of `level` with `seed`, as `tovelin --headless --level L --autoplay --seed S` plays it.
Game Play(int level, uint64_t seed, tools::Skill skill = tools::Skill::Expert()) {
  testing_support::TestEngine engine(seed);
  testing_support::ForgetClassWideState();
  GameplayController* gc = testing_support::OpenGameScreen(*engine, level).controller;
  Game g;
  if (!gc) return g;
  g.shotsAllowed = gc->ShotsLeft();
  tools::AutoPlayer player(skill);
  while (engine->frameCount() < kMaxFrames && !player.done(*engine)) {
    player.Feed(*engine);
    engine.Step();
  }
  g.result = gc->gameResult;
  g.score = gc->scoring.CurrentScore;
  g.shots = player.shotsFired();
  g.frames = engine->frameCount();
  if (seed == 1) {
    g.effectsPeak = testing_support::MixPlays(*engine).peak;
    g.musicPeak = testing_support::ClipPeak(*engine, "gameMusic");
  }
  testing_support::ForgetClassWideState();
  return g;
}

class AutoPlayerTest : public ::testing::TestWithParam<int> {};

TEST_P(AutoPlayerTest, WinsTheLevelWithinItsShots) {
  const int level = GetParam();
  int wins = 0;
  std::string scores;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const Game g = Play(level, static_cast<uint64_t>(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    EXPECT_NE(g.result, 0) << "the game did not end in " << g.frames << " frames";
    if (g.result == 1) ++wins;
    // Whatever bursts together, the effects over the music at its loudest never clip.
    if (seed == 1) {
      EXPECT_LE(testing_support::DecibelsFullScale(g.effectsPeak + g.musicPeak), -1.f)
          << "effects peak " << testing_support::DecibelsFullScale(g.effectsPeak) << " dBFS";
    }
    scores += (scores.empty() ? "" : ", ") + std::string("seed ") + std::to_string(seed) + " " +
              (g.result == 1   ? "won:"
               : g.result == 2 ? "lost:"
                               : "unfinished:") +
              std::to_string(g.score) + " (" + std::to_string(g.shots) + " of " + std::to_string(g.shotsAllowed) +
              " shots)";
  }
  RecordProperty("scores", scores);
  std::printf("auto-player level %d: %s\n", level, scores.c_str());
  EXPECT_GE(wins, kWinsNeeded) << scores;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, AutoPlayerTest, ::testing::Range(1, 51),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The human-like player's curve keeps its shape: it wins most early games and clearly fewer
// late ones. The level report measures the curve on 40 seeds; this only guards its shape on a
// few, with room for the noise of so few games.
TEST(AutoPlayerHumanTest, WinsMostEarlyLevelsAndFewerLateOnes) {
#ifdef TOVELIN_TEST_SANITIZED
  GTEST_SKIP() << "the curve is the normal build's check";
#endif
  constexpr int kSeedsEach = 3;
  int early = 0, late = 0, games = 0;
  std::string runs;
  for (int level : {1, 2, 3, 48, 49, 50}) {
    for (int seed = 1; seed <= kSeedsEach; ++seed) {
      const Game g = Play(level, static_cast<uint64_t>(seed), tools::Skill::HumanLike());
      EXPECT_NE(g.result, 0) << "level " << level << " seed " << seed << ": the game did not end";
      if (g.result == 1) ++(level <= 3 ? early : late);
      runs += fmt::format("{}level {} seed {} {}", runs.empty() ? "" : ", ", level, seed, g.result == 1 ? "won" : "lost");
    }
    games += level <= 3 ? kSeedsEach : 0;
  }
  RecordProperty("runs", runs);
  std::printf("human-like player: %s\n", runs.c_str());
  EXPECT_GE(early, games * 2 / 3) << runs;
  EXPECT_GE(early, late + 3) << runs;
}

// Endless mode from stage 1 until the second stage begins or the game is lost.
struct EndlessGame {
  int stage = 1;
  int result = 0;
  int score = 0;
  long long frames = 0;
};

EndlessGame PlayEndless(uint64_t seed) {
  // Ten minutes of play is far more than the first stage takes.
  constexpr int kEndlessMaxFrames = 60 * 600;
  testing_support::TestEngine engine(seed);
  testing_support::ForgetClassWideState();
  GameplayController* gc = testing_support::OpenGameScreen(*engine, 1, GlobalData::ENDLESS_MODE).controller;
  EndlessGame g;
  if (!gc) return g;
  tools::AutoPlayer player;
  while (engine->frameCount() < kEndlessMaxFrames && !player.done(*engine) && GlobalData::GetCurrentLevel() < 2) {
    player.Feed(*engine);
    engine.Step();
  }
  g.stage = GlobalData::GetCurrentLevel();
  g.result = gc->gameResult;
  g.score = gc->scoring.CurrentScore;
  g.frames = engine->frameCount();
  testing_support::ForgetClassWideState();
  return g;
}

TEST(AutoPlayerEndlessTest, GetsThroughTheFirstStage) {
  int through = 0;
  std::string runs;
  for (int seed = 1; seed <= kSeeds; ++seed) {
    const EndlessGame g = PlayEndless(static_cast<uint64_t>(seed));
    if (g.stage >= 2) ++through;
    EXPECT_TRUE(g.stage >= 2 || g.result == 2) << "seed " << seed << ": neither through nor lost";
    runs += (runs.empty() ? "" : ", ") + std::string("seed ") + std::to_string(seed) + " stage " +
            std::to_string(g.stage) + " score " + std::to_string(g.score) + " after " + std::to_string(g.frames) +
            " frames";
  }
  RecordProperty("runs", runs);
  std::printf("auto-player endless: %s\n", runs.c_str());
  EXPECT_GE(through, kSeeds == 5 ? 4 : 0) << runs;
}

}  // namespace
