// SPDX-License-Identifier: MIT
#pragma once
// The real game screen (testing_support::OpenGameScreen) on the headless backend, with small
// fixture levels and rule tables in a temporary resource root, a fresh data directory, the
// game's class-wide state forgotten before and after, and a recording backend behind the
// service facade. For the tests of the end of a game and of the screen's controls.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/Log.h"
#include "services/PlatformServices.h"
#include "tests/support/ResourceRoot.h"
#include "tests/support/TestEngine.h"

class GameplayController;
class GameSceneController;

namespace endtest {

// Score rules of the fixture: the k-th combo pays 100 k; column 2 (per fallen bubble, and per
// shot left in the victory bonus) pays 11 k + 5, so each row's value is told apart.
constexpr int ComboReward(int k) { return 100 * k; }
constexpr int ShotReward(int k) { return 11 * k + 5; }

// One row of colour 1 with a ring squirrel of colour 1 in its middle, one squirrel to rescue:
// a single shot straight up bursts the whole row (a combo of one), which rescues the squirrel
// and clears the board. The score of that win before any bonus:
inline constexpr int kWinningRowBubbles = 11;  // the row's 10 and the shot
inline constexpr int kScoreOfTheWinningShot = 10 * kWinningRowBubbles + ComboReward(1);

// Records what the game asks of the outside services. Interstitials count as loaded.
class RecordingServices final : public PlatformServices {
 public:
  explicit RecordingServices(std::vector<std::string>* calls) : calls_(calls) {}
  void StartAnalytics(const std::string&) override {}
  void LogEvent(const std::string& eventName) override { calls_->push_back("event:" + eventName); }
  void StartAds(const std::string&) override {}
  void RequestBanner(const std::string&) override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void RequestInterstitial(const std::string&) override {}
  bool IsInterstitialLoaded() const override { return true; }
  void ShowInterstitial() override { calls_->push_back("interstitial"); }
  void StartGameServices() override {}
  void PostScore(int score, const std::string&) override { calls_->push_back("score:" + std::to_string(score)); }

 private:
  std::vector<std::string>* calls_;
};

// Timing of a victory, in frames of game time.
inline constexpr int kSeconds = 60;
inline constexpr int kTakeBackWait = 3 * kSeconds;  // before the first bonus bubble
inline constexpr int kBonusGap = kSeconds / 10;     // between bonus bubbles
inline constexpr int kPoseWait = 2 * kSeconds;      // from the victory pose to the records

struct LevelRules {
  int shots = 30;
  std::array<int, 3> stars{1000, 2000, 3000};
  int squirrels = 1;
};

class EndOfGameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rule tables for levels 1..50: `rules` for the levels named, LevelRules{} for the rest.
  // Call before the screen opens (the tables are read once per process state).
  void WriteRules(const std::vector<std::pair<int, LevelRules>>& rules);
  // A level layout; rows as in boardtest::LevelText (rows[0] is the top row).
  void WriteLevel(int level, const std::vector<std::string>& rows);
  // The winning row described above, as `level`.
  void WriteWinningLevel(int level);
  // A row no shot can burst (alternating colours, a squirrel in it), as `level`.
  void WriteHopelessLevel(int level);
  // Text written as the data directory's "/PlayerPrefs.txt" before the store first loads.
  void WritePlainPrefs(const std::string& text);
  std::string ReadPlainPrefs() const;
  bool PlainPrefsExist() const;

  // Loads "GameScene" (creation steps run at once) for a mode and level.
  void Open(int level, GlobalData::GameMode mode = GlobalData::PUZZLE_MODE);
  // Steps until play is live and the queue is at rest with a bubble on the launcher.
  void PlayUntilReady(int maxFrames = 600);
  // Fires the loaded bubble along `degrees` from the launcher, as a player would.
  void Fire(float degrees);
  // The winning level played: opened, the shot fired straight up, stepped until the victory
  // is announced. Returns the frame of the announcement.
  long long WinByOneShot(int level);
  // Steps to the frame before a victory's win panel (announced at `won` with `left` shots
  // left), checks that the records are saved already and nothing is shown yet, then steps
  // into the panel's frame and checks that the score came in as recorded.
  void StepToTheRecords(long long won, int left);
  // Steps until `done` holds; fails after `maxFrames`. Returns the frames stepped.
  int StepUntil(const std::function<bool()>& done, int maxFrames, const char* what);
  void Step(int frames = 1) { engine_->Step(frames); }
  long long Frame() const { return engine_->get().frameCount(); }

  // A press and release at the centre of a UI object, one frame each. A dialog's buttons can
  // be tapped once it has popped in (a few frames after it is shown).
  void Tap(const engine::GameObject& uiObject);
  void BackKey();
  // Plays of a clip recorded by the headless audio device, as their frames.
  std::vector<long long> PlayFrames(const std::string& clip) const;
  // Lines logged at warning level or above.
  std::string Problems() const;

  engine::Engine& engine() { return engine_->get(); }
  std::string DataFile(const std::string& name) const { return engine_->dataDir() + "/" + name; }

  std::unique_ptr<engine::LogCapture> log_;
  std::unique_ptr<testing_support::TestEngine> engine_;
  testing_support::ResourceRoot resources_;  // rule tables and level files
  std::vector<std::string> services_;        // what the game asked of the services, in order
  GameplayController* controller = nullptr;
  GameSceneController* controls = nullptr;
};

}  // namespace endtest
