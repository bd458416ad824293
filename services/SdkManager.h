#pragma once
// The one facade over the platform's outside services (adverts, analytics, leaderboard).
// A component whose object is kept across screen loads. The screens reach it through
// SdkManager::instance(); it forwards to a PlatformServices backend (the desktop's logging
// one unless another is installed).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "services/PlatformServices.h"

class SdkManager : public engine::Component {
 public:
  SdkManager();
  ~SdkManager() override;

  // The facade: the cached one while it lives, else the one found among the loaded objects,
  // else a new one on an object of its own, kept across loads. Null only with no engine.
  static SdkManager* instance();

  void Start() override;  // keeps its object across screen loads

  // Analytics, then adverts (banner requested and hidden, interstitial requested), then the
  // game services. Called at every game start.
  void Start_Sdk();
  // Shows an interstitial when one has loaded; otherwise nothing.
  void ShowInterstitial();
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void LogEvent(const std::string& EventName);
  // Shows a rewarded video when one has loaded; otherwise nothing. Grants nothing itself.
  void ShowRewarded();
  bool IsRewardedLoaded() const { return services_->IsRewardedLoaded(); }
  // The leaderboard receives `score` (the number of the puzzle level just won).
  void PostScore(int score);
  void ShowLeaderBoard();
  // A short toast message on screen (the back-key hint of the home screen).
  void _ShowAndroidToastMessage(const std::string& message);

  // Replaces the backend (platform builds, tests). Never null: null restores the logging one.
  void SetServices(std::unique_ptr<PlatformServices> services);
  PlatformServices& services() { return *services_; }

 private:
  static engine::Ref<SdkManager> cached_;
  std::unique_ptr<PlatformServices> services_;
};
