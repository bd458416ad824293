#pragma once
// The desktop's platform services: there is no advert, analytics or leaderboard service on a
// desktop machine yet, so every operation writes one message-level log line saying what was
// asked. No advert ever loads, so none is ever shown.
#include "services/PlatformServices.h"

class LoggingPlatformServices final : public PlatformServices {
 public:
  void StartAnalytics(const std::string& userId) override;
  void LogEvent(const std::string& eventName) override;
  void StartAds() override;
  void RequestBanner() override;
  void ShowBanner() override;
  void HideBanner() override;
  void RequestInterstitial() override;
  bool IsInterstitialLoaded() const override { return false; }
  void ShowInterstitial() override;
  void StartGameServices() override;
  void PostScore(int score) override;
  void ShowRewarded() override;
  void ShowLeaderBoard() override;
  // Logs the message, then draws it as every platform without a toast of its own does.
  void ShowToast(const std::string& message) override;
};
