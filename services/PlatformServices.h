// SPDX-License-Identifier: MIT
#pragma once
// The outside services behind SdkManager, as one backend object with four sections: adverts,
// analytics, game services (sign-in and a leaderboard) and the platform (share sheet, toast).
// A platform plugs in its own; the desktop build uses DesktopServices. Every call is made on
// the main thread, and so is every event a backend reports to its listener.
#include <functional>
#include <string>

// The kinds of advert the game asks for.
enum class AdKind { Banner, Interstitial, Rewarded };

// What an advertising backend reports. Set once with SetAdListener; a backend that has no
// listener reports nothing.
class AdListener {
 public:
  virtual ~AdListener() = default;
  virtual void OnAdLoaded(AdKind kind) = 0;
  virtual void OnAdFailedToLoad(AdKind kind, const std::string& message) = 0;
  virtual void OnAdOpened(AdKind kind) = 0;
  virtual void OnAdClosed(AdKind kind) = 0;
  virtual void OnAdLeavingApplication(AdKind kind) = 0;
  // Rewarded video only.
  virtual void OnRewardedStarted() = 0;
  virtual void OnRewarded(const std::string& type, double amount) = 0;
};

// What an analytics and push-message backend reports.
class AnalyticsListener {
 public:
  virtual ~AnalyticsListener() = default;
  virtual void OnTokenReceived(const std::string& token) = 0;
  virtual void OnMessageReceived(const std::string& from) = 0;
};

class PlatformServices {
 public:
  virtual ~PlatformServices() = default;

  // ---- analytics
  virtual void SetAnalyticsListener(AnalyticsListener* listener) { (void)listener; }
  // Starts the analytics service under a user identifier, with collection switched on.
  virtual void StartAnalytics(const std::string& userId) = 0;
  virtual void LogEvent(const std::string& eventName) = 0;

  // ---- adverts
  virtual void SetAdListener(AdListener* listener) { (void)listener; }
  // Initialises the advertising service (once per game start; repeated starts are allowed).
  virtual void StartAds(const std::string& appId) = 0;
  // A new banner at the top of the screen in the standard size, loaded (the previous one goes).
  virtual void RequestBanner(const std::string& unitId) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() {}
  // A new interstitial, loaded in the background (the previous one goes).
  virtual void RequestInterstitial(const std::string& unitId) = 0;
  virtual bool IsInterstitialLoaded() const = 0;
  // Shows the loaded interstitial; callers test IsInterstitialLoaded first.
  virtual void ShowInterstitial() = 0;
  virtual void DestroyInterstitial() {}
  // The service's one rewarded video: load, whether it has loaded, show (callers test first).
  virtual void RequestRewarded(const std::string& unitId) { (void)unitId; }
  virtual bool IsRewardedLoaded() const { return false; }
  virtual void ShowRewarded() {}

  // ---- game services
  // Switches the client's debug log on and makes it the active social platform.
  virtual void StartGameServices() = 0;
  // Signs the local player in; `done` receives whether it worked.
  virtual void SignIn(const std::function<void(bool)>& done) { done(false); }
  // Places the client's pop-ups at the bottom of the screen.
  virtual void PlacePopupsAtBottom() {}
  // Reports a score to a leaderboard; the result is not used.
  virtual void PostScore(int score, const std::string& leaderboardId) = 0;
  // Opens the leaderboard screen of the active social platform.
  virtual void ShowLeaderBoard(const std::string& leaderboardId) { (void)leaderboardId; }
  // How many entries the leaderboard holds, where the backend can tell (else 0).
  virtual int LeaderboardEntries(const std::string& leaderboardId) {
    (void)leaderboardId;
    return 0;
  }

  // ---- the platform
  // Opens the platform's share sheet for a text; false when it could not be opened.
  virtual bool ShareText(const std::string& subject, const std::string& text, const std::string& chooserTitle) {
    (void)subject, (void)text, (void)chooserTitle;
    return false;
  }
  // A short toast message. Unless a platform brings its own, the game draws it itself: a
  // rounded dark label near the bottom of the screen for about two seconds, over any screen.
  virtual void ShowToast(const std::string& message);
};
