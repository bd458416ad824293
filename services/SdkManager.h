// SPDX-License-Identifier: MIT
#pragma once
// The one facade over the platform's outside services. A component whose object is kept across
// screen loads, with the four service wrappers beside it on that object (AdmobAdsManager,
// FirebaseManager, GooglePlayGamesManager, NativeAndroidTextShare). The screens reach it
// through SdkManager::instance(); the wrappers talk to one PlatformServices backend (the
// desktop's own unless another is installed).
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

  void Awake() override;  // adds the four wrappers beside itself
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
  // A rewarded video has been requested and has loaded: showing it would show something.
  bool IsRewardedLoaded();
  // The leaderboard receives `score` (the number of the puzzle level just won).
  void PostScore(int score);
  // The endless games' leaderboard receives the score of a game just ended.
  void PostEndlessScore(int score);
  void ShowLeaderBoard();
  // The challenge text to the share sheet; ignored while a share is under way.
  void ShareText();
  // A short toast message on screen (the back-key hint of the home screen).
  void _ShowAndroidToastMessage(const std::string& message);

  // Replaces the backend (platform builds, tests). Never null: null restores the desktop's.
  void SetServices(std::unique_ptr<PlatformServices> services);
  PlatformServices& services() { return *services_; }

 private:
  static engine::Ref<SdkManager> cached_;
  std::unique_ptr<PlatformServices> services_;
};
