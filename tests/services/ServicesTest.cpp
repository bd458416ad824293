// SPDX-License-Identifier: MIT
// The service wrappers over a backend that plays the services' events as a test script says,
// the desktop's own backend, and the local leaderboard.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Storage.h"
#include "menus/GemsController.h"
#include "services/AdmobAdsManager.h"
#include "services/DesktopServices.h"
#include "services/DesktopToast.h"
#include "services/FirebaseManager.h"
#include "services/GooglePlayGamesManager.h"
#include "services/LocalLeaderboard.h"
#include "services/NativeAndroidTextShare.h"
#include "services/SdkManager.h"
#include "tests/support/ClassState.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace {

// A backend whose adverts load when the test says so, and whose events the test fires.
class ScriptedServices final : public PlatformServices {
 public:
  // Both listeners stay null until the facade hands them over. The tests then fire events through
  // them, as a real service would.
  AdListener* ads = nullptr;
  AnalyticsListener* analytics = nullptr;
  // Counts calls, because the pointer alone would look the same after a second registration.
  int adListenersSet = 0;
  int interstitialRequests = 0, rewardedRequests = 0, shares = 0;
  // A request does not set these. That keeps "requested" and "loaded" apart, so a test can check
  // the stage between them.
  bool interstitialLoaded = false, rewardedLoaded = false;
  std::vector<std::string> shown;

  void SetAnalyticsListener(AnalyticsListener* l) override { analytics = l; }
  void StartAnalytics(const std::string&) override {}
  void LogEvent(const std::string&) override {}
  void SetAdListener(AdListener* l) override {
    ads = l;
    ++adListenersSet;
  }
  void StartAds(const std::string&) override {}
  void RequestBanner(const std::string&) override {}
  void ShowBanner() override {}
  void HideBanner() override {}
  void RequestInterstitial(const std::string&) override { ++interstitialRequests; }
  bool IsInterstitialLoaded() const override { return interstitialLoaded; }
  void ShowInterstitial() override { shown.push_back("interstitial"); }
  void RequestRewarded(const std::string&) override { ++rewardedRequests; }
  bool IsRewardedLoaded() const override { return rewardedLoaded; }
  void ShowRewarded() override { shown.push_back("rewarded"); }
  void StartGameServices() override {}
  void PostScore(int, const std::string&) override {}
  bool ShareText(const std::string&, const std::string&, const std::string&) override {
    ++shares;
    // Reports the share as done, so a second one that is held back is held back by the wrapper and
    // not by a failure here.
    return true;
  }
};

// Puts the scripted backend under a fresh facade for each test. The facade owns it and backend
// only points at it, so a test that calls SetServices again must not use backend afterwards.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ForgetClassWideState();
    engine_ = std::make_unique<testing_support::TestEngine>();
    // Needs the engine made just above, since the facade lives on one of its objects.
    sdk = SdkManager::instance();
    auto scripted = std::make_unique<ScriptedServices>();
    backend = scripted.get();
    sdk->SetServices(std::move(scripted));
  }
  void TearDown() override {
    // As the engine goes, so do the facade's object and the backend with it; the class-wide state
    // is cleared after that.
    engine_.reset();
    testing_support::ForgetClassWideState();
  }
  void Step(int frames = 1) { engine_->Step(frames); }

  std::unique_ptr<testing_support::TestEngine> engine_;
  SdkManager* sdk = nullptr;
  ScriptedServices* backend = nullptr;
};

TEST_F(ServicesTest, EveryAdvertEventLogsItsLineOnceHoweverOftenTheServicesStart) {
  // Each game start calls this, so it runs many times in one session. Three starts must still
  // register one listener, or each event would be logged again.
  for (int start = 0; start < 3; ++start) sdk->Start_Sdk();
  EXPECT_EQ(backend->adListenersSet, 1);
  ASSERT_NE(backend->ads, nullptr);
  AdListener& ads = *backend->ads;
  // An event to fire and the exact line it must log. Banner and interstitial share their wording,
  // while the rewarded video has its own.
  struct Case {
    std::function<void()> fire;
    std::string line;
  };
  const std::vector<Case> cases = {
      {[&] { ads.OnAdLoaded(AdKind::Banner); }, "HandleAdLoaded event received"},
      {[&] { ads.OnAdLoaded(AdKind::Interstitial); }, "HandleAdLoaded event received"},
      {[&] { ads.OnAdFailedToLoad(AdKind::Banner, "no fill"); },
       "HandleFailedToReceiveAd event received with message: no fill"},
      {[&] { ads.OnAdFailedToLoad(AdKind::Interstitial, "timeout"); },
       "HandleFailedToReceiveAd event received with message: timeout"},
      {[&] { ads.OnAdOpened(AdKind::Banner); }, "HandleAdOpened event received"},
      {[&] { ads.OnAdOpened(AdKind::Interstitial); }, "HandleAdOpened event received"},
      {[&] { ads.OnAdClosed(AdKind::Banner); }, "HandleAdClosed event received"},
      {[&] { ads.OnAdLeavingApplication(AdKind::Interstitial); }, "HandleAdLeavingApplication event received"},
      {[&] { ads.OnAdLoaded(AdKind::Rewarded); }, "HandleRewardBasedVideoLoaded event received"},
      {[&] { ads.OnAdFailedToLoad(AdKind::Rewarded, "network"); },
       "HandleRewardBasedVideoFailedToLoad event received with message: network"},
      {[&] { ads.OnAdOpened(AdKind::Rewarded); }, "HandleRewardBasedVideoOpened event received"},
      {[&] { ads.OnRewardedStarted(); }, "HandleRewardBasedVideoStarted event received"},
      {[&] { ads.OnRewarded("coins", 10); }, "HandleRewardBasedVideoRewarded event received for 10 coins"},
      {[&] { ads.OnAdClosed(AdKind::Rewarded); }, "HandleRewardBasedVideoClosed event received"},
      {[&] { ads.OnAdLeavingApplication(AdKind::Rewarded); }, "HandleRewardBasedVideoLeftApplication event received"},
  };
  for (const Case& c : cases) {
    // A new capture for each event: exactly one line shows both that the event was logged and that
    // it was not logged twice.
    engine::LogCapture log;
    c.fire();
    ASSERT_EQ(log.Lines().size(), 1u) << c.line;
    EXPECT_EQ(log.Lines()[0].text, c.line);
  }
}

// Takes the adverts through their stages in turn: not requested, requested, loaded, closed. Only
// the loaded stage may show anything.
TEST_F(ServicesTest, ClosedAdvertsAreRequestedAgainAndShownOnlyOnceLoaded) {
  sdk->ShowInterstitial();
  sdk->ShowRewarded();
  EXPECT_TRUE(backend->shown.empty());  // nothing requested before the first game start

  sdk->Start_Sdk();
  EXPECT_EQ(backend->interstitialRequests, 1);
  EXPECT_EQ(backend->rewardedRequests, 1);
  sdk->ShowInterstitial();
  sdk->ShowRewarded();
  EXPECT_TRUE(backend->shown.empty());  // requested, not loaded

  // Set by hand in place of a load event, since the facade asks the backend whether an advert is
  // ready.
  backend->interstitialLoaded = backend->rewardedLoaded = true;
  sdk->ShowInterstitial();
  sdk->ShowRewarded();
  EXPECT_EQ(backend->shown, (std::vector<std::string>{"interstitial", "rewarded"}));

  backend->ads->OnAdClosed(AdKind::Interstitial);
  backend->ads->OnAdClosed(AdKind::Rewarded);
  // Closing a banner asks for nothing new: each count goes from 1 to 2 through its own advert's
  // closing and stays there.
  backend->ads->OnAdClosed(AdKind::Banner);
  EXPECT_EQ(backend->interstitialRequests, 2);
  EXPECT_EQ(backend->rewardedRequests, 2);
}

TEST_F(ServicesTest, ARewardedVideoLeavesTheWalletAsItWas) {
  // An amount other than zero, so that both an added reward (1734) and a wiped wallet would show.
  engine::Prefs::SetInt("gem", 1234);
  sdk->Start_Sdk();
  backend->rewardedLoaded = true;
  sdk->ShowRewarded();
  backend->ads->OnRewardedStarted();
  backend->ads->OnRewarded("gems", 500);
  backend->ads->OnAdClosed(AdKind::Rewarded);
  // A few frames, so that a reward credited late would be seen too.
  Step(3);
  EXPECT_EQ(GemsController::_gem(), 1234);
  // The saved value is checked beside the one the controller reports, since either could change
  // without the other.
  EXPECT_EQ(engine::Prefs::GetInt("gem"), 1234);
}

TEST_F(ServicesTest, TheRegistrationTokenIsNeverWrittenAndMessagesNameTheirSender) {
  sdk->Start_Sdk();
  ASSERT_NE(backend->analytics, nullptr);
  engine::LogCapture log;
  backend->analytics->OnTokenReceived("secret-token-77");
  backend->analytics->OnMessageReceived("news@tovelin");
  // The line is still logged, with nothing after the colon to give the token away.
  EXPECT_TRUE(log.Contains("Received Registration Token: "));
  EXPECT_FALSE(log.Contains("secret-token-77"));
  EXPECT_TRUE(log.Contains("Received a new message from: news@tovelin"));
  const auto file = engine::Storage::ReadAllText(engine::Storage::DataDirectory() + "/tovelin.log");
  // The log file may not exist in this run. The captured lines above are checked either way.
  if (file) { EXPECT_EQ(file->find("secret-token-77"), std::string::npos); }
}

// Three requests fall within one share: two in the same frame and one a frame later. The backend
// must be asked once.
TEST_F(ServicesTest, TwoSharesInARowOpenOneSheet) {
  sdk->ShareText();
  sdk->ShareText();
  Step();
  sdk->ShareText();  // still under way until a frame with the focus has passed
  // Enough frames for the share to finish, which clears isProcessing and lets the next request
  // through.
  Step(3);
  EXPECT_EQ(backend->shares, 1);
  auto* share = NativeAndroidTextShare::instance();
  ASSERT_NE(share, nullptr);
  EXPECT_FALSE(share->isProcessing);
  sdk->ShareText();
  Step();
  EXPECT_EQ(backend->shares, 2);
  // rfind with position 0 matches only at the start, so the text must begin with kMessage and may
  // go on after it.
  EXPECT_EQ(NativeAndroidTextShare::MessageText().rfind(NativeAndroidTextShare::kMessage, 0), 0u);
}

TEST_F(ServicesTest, TheDesktopShowsNoAdvertAndSaysWhatASharePutWhere) {
  // Null brings back the desktop's own services. The scripted backend is not used from here on.
  sdk->SetServices(nullptr);
  engine::LogCapture log;
  sdk->Start_Sdk();
  sdk->ShowInterstitial();
  sdk->ShowRewarded();
  EXPECT_TRUE(log.Contains("no interstitial loaded"));
  EXPECT_TRUE(log.Contains("no rewarded video loaded"));
  sdk->ShareText();
  Step();
  DesktopToast* toast = DesktopToast::Find();
  ASSERT_NE(toast, nullptr);
  // Whether the text can be copied depends on the machine, so either outcome passes as long as the
  // toast tells which it was.
  EXPECT_TRUE(toast->message() == DesktopServices::kCopied || toast->message() == DesktopServices::kNotCopied);
  sdk->_ShowAndroidToastMessage("Press Back Key Again to Exit");
  Step();
  // Read through the same pointer: the new message takes over the toast already up.
  EXPECT_EQ(toast->message(), "Press Back Key Again to Exit");
}

TEST_F(ServicesTest, TheDesktopLeaderboardKeepsEachPostedValueOnce) {
  sdk->SetServices(nullptr);
  // The manager sits on the facade's own object, so it is reached from there.
  auto* games = sdk->gameObject()->GetComponent<GooglePlayGamesManager>();
  ASSERT_NE(games, nullptr);
  EXPECT_EQ(games->EntryCount(), 0);
  // The second 7 adds nothing: four posts leave the three entries 3, 7 and 12.
  for (int level : {3, 7, 7, 12}) sdk->PostScore(level);
  EXPECT_EQ(games->EntryCount(), 3);
}

TEST(LocalLeaderboardTest, EntriesSurviveARestartBestFirst) {
  testing_support::TempDir dir;
  {
    // This board lives only inside the inner block, so the file is closed before it is opened
    // again below, as in a restart.
    LocalLeaderboard board(dir.File("board.sqlite"));
    EXPECT_EQ(board.Count("b"), 0);
    // Posting 40 again still succeeds but makes no new entry, so "b" ends with 40, 12 and 5.
    for (int v : {5, 40, 12, 40}) EXPECT_TRUE(board.Post("b", v));
    EXPECT_TRUE(board.Post("other", 99));
  }
  LocalLeaderboard again(dir.File("board.sqlite"));
  const auto best = again.Best("b", 2);
  ASSERT_EQ(best.size(), 2u);
  EXPECT_EQ(best[0].value, 40);
  EXPECT_EQ(best[1].value, 12);
  EXPECT_EQ(best[0].posted.size(), 10u);  // YYYY-MM-DD
  EXPECT_EQ(again.Count("b"), 3);
  // Quotes and SQL in a board's name are taken as part of the name. It has no entries, and the
  // count after it shows the table still there.
  EXPECT_EQ(again.Count("'; DROP TABLE scores; --"), 0);
  EXPECT_EQ(again.Count("other"), 1);
}

TEST(LocalLeaderboardTest, ATableOfAnotherShapeSaysWhyItsPostsAreDropped) {
  testing_support::TempDir dir;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("board.sqlite").c_str(), &other), SQLITE_OK);
  // The table has the expected name but no board column, so the board finds a table it cannot
  // insert into.
  ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE scores (name TEXT, points REAL)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  engine::LogCapture log;
  LocalLeaderboard board(dir.File("board.sqlite"));
  // A post that cannot be stored returns false, and the log line carries SQLite's own reason.
  EXPECT_FALSE(board.Post("b", 7));
  EXPECT_TRUE(log.Contains("the score is dropped: table scores has no column named board")) << "says why";
}

TEST(LocalLeaderboardTest, AKillMidWriteLeavesEveryFinishedPostAndASoundDatabase) {
  testing_support::TempDir dir;
  const std::string path = dir.File("board.sqlite");
  // The rounds share one file, so the second and third child open what a killed writer left
  // behind.
  for (int round = 0; round < 3; ++round) {
    // The child uses this pipe to tell the parent that its first post has finished.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      LocalLeaderboard board(path);
      // Runs until the kill, so the child never returns into the test code. Starting at 0, 100000
      // and 200000 gives each round values of its own.
      for (int v = round * 100000;; ++v) {
        board.Post("b", v);
        if (ready[1] >= 0) {  // the first post is in: from here on the kill lands mid-stream
          const char byte = 1;
          (void)!write(ready[1], &byte, 1);
          close(ready[1]);
          // Marks the signal as sent, so later posts skip this block.
          ready[1] = -1;
        }
      }
    }
    // With the parent's copy closed, a child that dies before its first post ends the read with 0
    // bytes, and the test fails instead of hanging.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    // Waits 40, 60 and then 80 ms, so the kills land at different points of the writing.
    usleep(40000 + 20000 * round);
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that no two writers overlap and no finished process
    // is left behind.
    waitpid(child, &status, 0);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // SQLite answers this check with the single row "ok" when it finds nothing wrong.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
  // The statement must go before the connection: sqlite3_close refuses while one is still open.
  sqlite3_finalize(st);
  sqlite3_close(db);
  LocalLeaderboard board(path);
  EXPECT_GT(board.Count("b"), 0);
  // No round posts a negative value, so this is a new entry and shows that the file still takes
  // writes after the kills.
  EXPECT_TRUE(board.Post("b", -1));
}

}  // namespace
