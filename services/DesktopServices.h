// SPDX-License-Identifier: MIT
#pragma once
// The desktop's platform services, real wherever the desktop has the thing:
// - adverts: no advert network is connected, so no advert ever loads and none is shown; each
//   request says so once in the log;
// - analytics: events go to the game's log with the user identifier and the collection switch;
//   nothing leaves the machine;
// - game services: sign-in succeeds locally and the leaderboard is a LocalLeaderboard in the
//   data directory, shown by the screen's LeaderboardDisplay;
// - share: the text goes to the clipboard, and a toast says so.
#include <string>

#include "services/LocalLeaderboard.h"
#include "services/PlatformServices.h"

class DesktopServices : public PlatformServices {
 public:
  // Entries of a board handed to the leaderboard panel: every level, and room to spare.
  static constexpr int kReadEntries = 100;
  static constexpr const char* kCopied = "Copied to clipboard";
  static constexpr const char* kNotCopied = "Could not copy to the clipboard";

  void StartAnalytics(const std::string& userId) override;
  void LogEvent(const std::string& eventName) override;

  void StartAds(const std::string& appId) override;
  void RequestBanner(const std::string& unitId) override;
  void ShowBanner() override {}
  void HideBanner() override {}
  void RequestInterstitial(const std::string& unitId) override;
  bool IsInterstitialLoaded() const override { return false; }
  void ShowInterstitial() override {}
  void RequestRewarded(const std::string& unitId) override;

  void StartGameServices() override;
  void SignIn(const std::function<void(bool)>& done) override { done(true); }
  void PostScore(int score, const std::string& leaderboardId) override;
  void ShowLeaderBoard(const std::string& leaderboardId) override;
  int LeaderboardEntries(const std::string& leaderboardId) override { return board_.Count(leaderboardId); }

  bool ShareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) override;
  // Logs the message, then draws it as every platform without a toast of its own does.
  void ShowToast(const std::string& message) override;

 private:
  std::string userId_;
  bool collecting_ = false;
  bool toldNoAdverts_ = false;
  LocalLeaderboard board_;
};
