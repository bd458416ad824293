// SPDX-License-Identifier: MIT
#pragma once
// The advertising wrapper: a banner (requested at each game start and kept hidden), an
// interstitial and the service's one rewarded video, each reloaded after it closes. Its
// handlers only log (and reload); watching a rewarded video changes no game state.
//
// A component on the service facade's object. It listens to the backend once: starting the
// services again at every game start requests new adverts but never adds a second listener.
#include <string>

#include "engine/core/Component.h"
#include "services/PlatformServices.h"

class AdmobAdsManager : public engine::Component, public AdListener {
 public:
  // ---- settings
  std::string appId;
  std::string adBannerUnitId;
  std::string adInterstitialUnitId;
  std::string adRewardedUnitId;

  AdmobAdsManager();
  // The facade's wrapper (see SdkManager::instance); null only with no engine.
  static AdmobAdsManager* instance();

  void StartAdmobSdk();
  void RequestBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();

  // Shown only when requested and loaded; otherwise nothing happens.
  void Interstitial_Show();
  void Rewarded_Show();
  // Rewarded_Show would show a video now.
  bool RewardedReady();
  void Banner_Show();
  void Banner_Hide();
  void Banner_Destroy();
  void Interstitial_Destroy();

  // Listens to `services` (once for each backend).
  void Attach(PlatformServices& services);

  // ---- handlers
  void HandleOnAdLoaded_Banner();
  void HandleOnAdFailedToLoad_Banner(const std::string& message);
  void HandleOnAdOpened_Banner();
  void HandleOnAdClosed_Banner();
  void HandleOnAdLeavingApplication_Banner();
  void HandleOnAdLoaded_Interstitial();
  void HandleOnAdFailedToLoad_Interstitial(const std::string& message);
  void HandleOnAdOpened_Interstitial();
  void HandleOnAdClosed_Interstitial();
  void HandleOnAdLeavingApplication_Interstitial();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const std::string& type, double amount);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  // AdListener: the backend's events, to the handler of their kind.
  void OnAdLoaded(AdKind kind) override;
  void OnAdFailedToLoad(AdKind kind, const std::string& message) override;
  void OnAdOpened(AdKind kind) override;
  void OnAdClosed(AdKind kind) override;
  void OnAdLeavingApplication(AdKind kind) override;
  void OnRewardedStarted() override;
  void OnRewarded(const std::string& type, double amount) override;

 private:
  PlatformServices& Services();
  PlatformServices* attached_ = nullptr;
  bool interstitialRequested_ = false;
  bool rewardedRequested_ = false;
};
