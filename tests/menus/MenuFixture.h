// SPDX-License-Identifier: MIT
#pragma once
// The real home screen and level map (content::RegisterScenes) on the headless backend, with
// the shipped tables and art, a fresh data directory, the game's class-wide state forgotten
// before and after, and a recording backend behind the service facade. Controls are pressed
// by the operation they perform, through the same pointer path as a person's press.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/Log.h"
#include "services/PlatformServices.h"
#include "tests/support/TestEngine.h"

class HomeScene;
class LevelSelectController;

namespace menutest {

inline constexpr int kSeconds = 60;

// Records what the screens ask of the outside services; a rewarded video and an interstitial
// count as loaded when asked to be.
class RecordingServices final : public PlatformServices {
 public:
  RecordingServices(std::vector<std::string>* calls, bool advertsLoaded) : calls_(calls), loaded_(advertsLoaded) {}
  void SetLoaded(bool loaded) { loaded_ = loaded; }
  void StartAnalytics(const std::string&) override {}
  void LogEvent(const std::string&) override {}
  void StartAds(const std::string&) override {}
  void RequestBanner(const std::string&) override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void RequestInterstitial(const std::string&) override {}
  bool IsInterstitialLoaded() const override {
    calls_->push_back("interstitial?");
    return loaded_;
  }
  void ShowInterstitial() override { calls_->push_back("interstitial"); }
  bool IsRewardedLoaded() const override { return loaded_; }
  void ShowRewarded() override { calls_->push_back("rewarded"); }
  void StartGameServices() override {}
  void PostScore(int score, const std::string&) override { calls_->push_back("score:" + std::to_string(score)); }
  void ShowLeaderBoard(const std::string&) override { calls_->push_back("leaderboard"); }
  void ShowToast(const std::string& message) override {
    calls_->push_back("toast:" + message);
    PlatformServices::ShowToast(message);  // and draw it, as the desktop does
  }

 private:
  std::vector<std::string>* calls_;
  bool loaded_;
};

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads a screen now (its creation steps run at once) and puts the recording services in.
  void Open(const std::string& scene);
  // The map as the shipped content builds it, with `buttons` level buttons.
  void OpenMap(int buttons = 50);
  void Step(int frames = 1) { engine_->Step(frames); }
  engine::Engine& engine() { return engine_->get(); }

  // Waits (at most `maxFrames`) until a control bound to `operation` can be pressed, then
  // presses and releases it at its centre. False when it never could be.
  bool Press(const std::string& operation, int maxFrames = 10 * kSeconds);
  void BackKey();
  // Steps until the home screen's menu is up / the map is ready for input.
  void UntilMenuShown();
  void UntilMapReady();

  HomeScene* home();
  LevelSelectController* map();
  // Levels 1..n unlocked in the file store, with the given stars (level k gets stars[k-1]).
  static void Unlock(int n, const std::vector<int>& stars = {});
  int Count(const std::string& call) const;

  std::vector<std::string> calls;
  bool advertsLoaded = true;
  std::unique_ptr<engine::LogCapture> log_;
  std::unique_ptr<testing_support::TestEngine> engine_;
};

}  // namespace menutest
