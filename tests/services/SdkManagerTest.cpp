// SPDX-License-Identifier: MIT
// The service facade over a recording backend: how it is found, what starting the services
// asks of them (a game start does this), and that an advert is shown only once one has loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "services/DesktopServices.h"
#include "services/SdkManager.h"
#include "tests/support/ClassState.h"
#include "tests/support/TestEngine.h"

namespace {

// Puts a backend that writes down what it is asked under the service facade, then compares the
// list with the calls expected, so their order is checked as well as their presence. The facade
// owns the backend, while the list belongs to the test and is only pointed to. Class-wide state is
// forgotten around each test, so a facade found in one is not carried into the next.
class RecordingServices final : public PlatformServices {
 public:
  explicit RecordingServices(std::vector<std::string>* calls) : calls_(calls) {}
  // Public, so that a test can change the answer after the facade has taken the backend over.
  bool interstitialLoaded = false;
  void StartAnalytics(const std::string& userId) override { calls_->push_back("analytics:" + userId); }
  void LogEvent(const std::string& eventName) override { calls_->push_back("event:" + eventName); }
  void StartAds(const std::string&) override { calls_->push_back("ads"); }
  void RequestBanner(const std::string&) override { calls_->push_back("banner"); }
  void ShowBanner() override { calls_->push_back("show-banner"); }
  void HideBanner() override { calls_->push_back("hide-banner"); }
  void RequestInterstitial(const std::string&) override { calls_->push_back("interstitial"); }
  void RequestRewarded(const std::string&) override { calls_->push_back("rewarded"); }
  // Leaves no entry in the list, so a test can expect an empty list even after the facade has
  // asked.
  bool IsInterstitialLoaded() const override { return interstitialLoaded; }
  void ShowInterstitial() override { calls_->push_back("show-interstitial"); }
  void StartGameServices() override { calls_->push_back("games"); }
  void PostScore(int score, const std::string&) override { calls_->push_back("score:" + std::to_string(score)); }

 private:
  std::vector<std::string>* calls_;
};

class SdkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ForgetClassWideState();
    engine_ = std::make_unique<testing_support::TestEngine>();
  }
  void TearDown() override {
    // The engine and its objects go first, then the state that may still refer to them.
    engine_.reset();
    testing_support::ForgetClassWideState();
  }
  void Step(int frames = 1) { engine_->Step(frames); }

  std::unique_ptr<testing_support::TestEngine> engine_;
};

TEST_F(SdkManagerTest, StartingBringsTheServicesUpInOrder) {
  std::vector<std::string> calls;
  SdkManager* sdk = SdkManager::instance();
  ASSERT_NE(sdk, nullptr);
  EXPECT_TRUE(sdk->gameObject()->keptAcrossLoads());
  sdk->SetServices(std::make_unique<RecordingServices>(&calls));

  sdk->Start_Sdk();
  // The banner is hidden straight after its request, so a start leaves none showing, and the game
  // services come after the adverts.
  EXPECT_EQ(calls, (std::vector<std::string>{"analytics:googleUser", "ads", "banner", "hide-banner", "interstitial",
                                             "rewarded", "games"}));
  EXPECT_EQ(SdkManager::instance(), sdk);
}

TEST_F(SdkManagerTest, InterstitialIsShownOnlyWhenLoaded) {
  std::vector<std::string> calls;
  auto services = std::make_unique<RecordingServices>(&calls);
  // Taken before the move, which leaves services empty. It stays usable while the facade keeps
  // this backend.
  RecordingServices* raw = services.get();
  SdkManager::instance()->SetServices(std::move(services));
  SdkManager::instance()->ShowInterstitial();
  raw->interstitialLoaded = true;
  SdkManager::instance()->ShowInterstitial();  // loaded, but never requested: nothing shown
  EXPECT_TRUE(calls.empty());
  SdkManager::instance()->Start_Sdk();
  // Drops the entries made by starting, so the final comparison sees only what was shown and
  // posted.
  calls.clear();
  raw->interstitialLoaded = false;
  SdkManager::instance()->ShowInterstitial();
  EXPECT_TRUE(calls.empty());
  raw->interstitialLoaded = true;
  SdkManager::instance()->ShowInterstitial();
  SdkManager::instance()->PostScore(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"show-interstitial", "score:7"}));
}

TEST_F(SdkManagerTest, PlacedFacadeIsFoundAndLookedUpAgainOnceGone) {
  engine::GameObject* placed = engine_->get().CreateObject("Services");
  auto* facade = placed->AddComponent<SdkManager>();
  EXPECT_EQ(SdkManager::instance(), facade);
  engine::Destroy(placed);
  // The destroyed object is given a frame to go before the facade is looked up again.
  Step();
  SdkManager* fresh = SdkManager::instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->gameObject(), nullptr);
  // The name tells the two apart: the placed object was called Services, so this one was made by
  // the lookup.
  EXPECT_EQ(fresh->gameObject()->name, "SdkManager");
}

TEST_F(SdkManagerTest, DesktopServicesSayWhatWasAskedAndShowNoAdvert) {
  engine::LogCapture log;
  SdkManager* sdk = SdkManager::instance();
  sdk->SetServices(nullptr);  // back to the desktop's own
  sdk->Start_Sdk();
  sdk->ShowInterstitial();
  EXPECT_TRUE(log.Contains("analytics started for user \"googleUser\""));
  EXPECT_TRUE(log.Contains("banner requested"));
  EXPECT_TRUE(log.Contains("no interstitial loaded"));
  EXPECT_FALSE(log.Contains("interstitial shown"));
  // Having no advert to show is ordinary on the desktop, so no line may be a warning or an error.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Message) << line.text;
}

}  // namespace
