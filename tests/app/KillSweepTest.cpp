// SPDX-License-Identifier: MIT
// Games killed (SIGKILL) at random moments of a won level: whatever instant the kill lands on,
// the next start shows the win wholly (its gems, stars and unlock) or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "tests/app/AppRun.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// Starts the game on `data` winning level 1 by itself; returns its process id.
pid_t StartWinningGame(const std::string& data) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::freopen("/dev/null", "w", stdout);
    ::freopen("/dev/null", "w", stderr);
    execl(TOVELIN_BINARY, TOVELIN_BINARY, "--headless", "--level", "1", "--autoplay", "--seed", "7", "--data-dir",
          data.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

bool Holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

TEST(KillSweepTest, AGameKilledAtRandomDuringAWinKeepsAllOfItOrNone) {
  testing_support::TempDir dir;
  std::mt19937 rng(2027);
  int won = 0, lost = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string data = dir.File("data" + std::to_string(round));
    const pid_t game = StartWinningGame(data);
    // From the first frames to past the end of a headless win of level 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(150 + rng() % 1500));
    ::kill(game, SIGKILL);
    int status = 0;
    ::waitpid(game, &status, 0);

    // The next start finishes what was left pending, then reports.
    const apptest::AppResult next = apptest::RunApp(
        {"--headless", "--frames", "1", "--data-dir", data, "--report", dir.File("r.json")});
    ASSERT_EQ(next.exitCode, 0) << next.err;
    const auto gems = apptest::JsonNumber(apptest::ReadFile(dir.File("r.json")), "gems");
    ASSERT_TRUE(gems);
    std::error_code ec;
    const std::string prefs = std::filesystem::exists(data + "/PlayerPrefs.txt", ec)
                                  ? apptest::ReadFile(data + "/PlayerPrefs.txt")
                                  : std::string();
    const bool starred = Holds(prefs, "LevelStar-1 : 1 :") || Holds(prefs, "LevelStar-1 : 2 :") ||
                         Holds(prefs, "LevelStar-1 : 3 :");
    const bool unlocked = Holds(prefs, "LevelUnlocked-2 : True");
    if (*gems == 0) {
      EXPECT_FALSE(starred) << prefs;
      EXPECT_FALSE(unlocked) << prefs;
      ++lost;
    } else {
      EXPECT_TRUE(*gems == 100 || *gems == 300 || *gems == 500) << *gems;
      EXPECT_TRUE(starred) << prefs;
      EXPECT_TRUE(unlocked) << prefs;
      ++won;
    }
  }
  RecordProperty("kept", won);
  RecordProperty("none", lost);
}

}  // namespace
