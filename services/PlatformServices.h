#pragma once
// The outside services the game reaches through SdkManager: adverts, analytics, the online
// leaderboard and toast messages. One interface so that a platform can plug in its own backend; the desktop
// build uses LoggingPlatformServices, which has no service behind it and says so in the log.
// Every call is made on the main thread.
#include <string>

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // ---- analytics
  // Starts the analytics service under a user identifier, with collection switched on.
  virtual void StartAnalytics(const std::string& userId) = 0;
  virtual void LogEvent(const std::string& eventName) = 0;

  // ---- adverts
  // Initialises the advertising service (once per game start; repeated starts are allowed).
  virtual void StartAds() = 0;
  // A new banner at the top of the screen, loaded; it stays hidden until ShowBanner.
  virtual void RequestBanner() = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  // A new interstitial, loaded in the background.
  virtual void RequestInterstitial() = 0;
  virtual bool IsInterstitialLoaded() const = 0;
  // Shows the loaded interstitial; callers test IsInterstitialLoaded first.
  virtual void ShowInterstitial() = 0;
  // The rewarded video: whether one has loaded, and showing it (callers test first).
  virtual bool IsRewardedLoaded() const { return false; }
  virtual void ShowRewarded() {}

  // ---- game services
  // Makes the game-services client the active social platform.
  virtual void StartGameServices() = 0;
  // Reports a score to the game's leaderboard; the result is not used.
  virtual void PostScore(int score) = 0;
  // Opens the leaderboard screen of the active social platform.
  virtual void ShowLeaderBoard() {}

  // ---- the platform
  // A short toast message. Unless a platform brings its own, the game draws it itself: a
  // rounded dark label near the bottom of the screen for about two seconds, over any screen.
  virtual void ShowToast(const std::string& message);
};
