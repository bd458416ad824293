// SPDX-License-Identifier: MIT
#include "services/AdmobAdsManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "services/SdkManager.h"
#include "services/ServiceSettings.h"

namespace {
// Wraps the advert calls of the platform services and receives their events back as the listener.
// Starting attaches the listener, starts the service and requests one advert of each kind; showing
// a full-screen advert needs both a request made here and a loaded advert in the backend. Events
// come in through the On... overrides, which pick a handler by advert kind. Closing an
// interstitial or a rewarded video requests the next one, which keeps the cycle going.
void Say(const std::string& text) { engine::Debug::Log(text); }

// Formats a reward for the log. The 1e15 bound keeps the cast to long long in range, and infinity
// also fails it.
std::string Amount(double amount) {
  // Whole amounts read as integers ("10"), others as they are.
  if (std::floor(amount) == amount && std::fabs(amount) < 1e15) return std::to_string(static_cast<long long>(amount));
  // std::to_string writes six decimals, so 2.5 arrives as "2.500000" and loses its trailing zeros
  // to become "2.5".
  std::string s = std::to_string(amount);
  while (!s.empty() && s.back() == '0') s.pop_back();
  return s;
}
}  // namespace

AdmobAdsManager::AdmobAdsManager()
    : appId(settings::kAdsAppId),
      adBannerUnitId(settings::kAdBannerUnitId),
      adInterstitialUnitId(settings::kAdInterstitialUnitId),
      adRewardedUnitId(settings::kAdRewardedUnitId) {}

// Looks the component up on the facade's object at each call instead of caching it, and passes on
// a null facade as null.
AdmobAdsManager* AdmobAdsManager::instance() {
  SdkManager* sdk = SdkManager::instance();
  return sdk ? sdk->gameObject()->GetComponent<AdmobAdsManager>() : nullptr;
}

// The result is dereferenced unchecked, so this component must sit on the same object as an
// SdkManager. Asking each time means a call goes to whichever backend the facade holds at that
// moment.
PlatformServices& AdmobAdsManager::Services() { return gameObject()->GetComponent<SdkManager>()->services(); }

void AdmobAdsManager::Attach(PlatformServices& services) {
  // Compares addresses: repeated starts with the same backend stop here, while a different backend
  // gets this listener registered and is remembered in its place.
  if (attached_ == &services) return;
  services.SetAdListener(this);
  attached_ = &services;
}

// The listener goes on first, so that events raised by the start or by the three requests below
// already have somewhere to go.
void AdmobAdsManager::StartAdmobSdk() {
  PlatformServices& s = Services();
  Attach(s);
  s.StartAds(appId);
  RequestBanner();
  RequestInterstitial();
  RequestRewardBasedVideo();
}

// Hides the banner straight after requesting it, so it stays out of sight until Banner_Show is
// called.
void AdmobAdsManager::RequestBanner() {
  Services().RequestBanner(adBannerUnitId);
  Services().HideBanner();
}

void AdmobAdsManager::RequestInterstitial() {
  Services().RequestInterstitial(adInterstitialUnitId);
  // Records only that a request was made, not that it succeeded; whether the advert has loaded is
  // asked of the backend when it is to be shown.
  interstitialRequested_ = true;
}

void AdmobAdsManager::RequestRewardBasedVideo() {
  Services().RequestRewarded(adRewardedUnitId);
  rewardedRequested_ = true;
}

// The flag is tested first, so the backend is not even asked before a request or after
// Interstitial_Destroy. In those cases only a log line results.
void AdmobAdsManager::Interstitial_Show() {
  if (interstitialRequested_ && Services().IsInterstitialLoaded()) Services().ShowInterstitial();
  else Say("Adverts: no interstitial loaded, nothing shown");
}

bool AdmobAdsManager::RewardedReady() { return rewardedRequested_ && Services().IsRewardedLoaded(); }

void AdmobAdsManager::Rewarded_Show() {
  if (RewardedReady()) Services().ShowRewarded();
  else Say("Adverts: no rewarded video loaded, nothing shown");
}

void AdmobAdsManager::Banner_Show() { Services().ShowBanner(); }
void AdmobAdsManager::Banner_Hide() { Services().HideBanner(); }
void AdmobAdsManager::Banner_Destroy() { Services().DestroyBanner(); }
void AdmobAdsManager::Interstitial_Destroy() {
  Services().DestroyInterstitial();
  // Without a request on record, Interstitial_Show refuses until RequestInterstitial runs again.
  interstitialRequested_ = false;
}

void AdmobAdsManager::HandleOnAdLoaded_Banner() { Say("HandleAdLoaded event received"); }
void AdmobAdsManager::HandleOnAdFailedToLoad_Banner(const std::string& message) {
  Say("HandleFailedToReceiveAd event received with message: " + message);
}
void AdmobAdsManager::HandleOnAdOpened_Banner() { Say("HandleAdOpened event received"); }
void AdmobAdsManager::HandleOnAdClosed_Banner() { Say("HandleAdClosed event received"); }
void AdmobAdsManager::HandleOnAdLeavingApplication_Banner() { Say("HandleAdLeavingApplication event received"); }

void AdmobAdsManager::HandleOnAdLoaded_Interstitial() { Say("HandleAdLoaded event received"); }
// Only logs: a failed load is not retried here, and the next request comes from a later start, a
// close event or a direct call.
void AdmobAdsManager::HandleOnAdFailedToLoad_Interstitial(const std::string& message) {
  Say("HandleFailedToReceiveAd event received with message: " + message);
}
void AdmobAdsManager::HandleOnAdOpened_Interstitial() { Say("HandleAdOpened event received"); }
void AdmobAdsManager::HandleOnAdClosed_Interstitial() {
  Say("HandleAdClosed event received");
  // Requests the replacement now, giving it time to load before the next show.
  RequestInterstitial();
}
void AdmobAdsManager::HandleOnAdLeavingApplication_Interstitial() { Say("HandleAdLeavingApplication event received"); }

void AdmobAdsManager::HandleRewardBasedVideoLoaded() { Say("HandleRewardBasedVideoLoaded event received"); }
void AdmobAdsManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  Say("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}
void AdmobAdsManager::HandleRewardBasedVideoOpened() { Say("HandleRewardBasedVideoOpened event received"); }
void AdmobAdsManager::HandleRewardBasedVideoStarted() { Say("HandleRewardBasedVideoStarted event received"); }
// The amount goes through Amount, so 10.0 with type "coins" is logged as "10 coins".
void AdmobAdsManager::HandleRewardBasedVideoRewarded(const std::string& type, double amount) {
  Say("HandleRewardBasedVideoRewarded event received for " + Amount(amount) + " " + type);
}
void AdmobAdsManager::HandleRewardBasedVideoClosed() {
  Say("HandleRewardBasedVideoClosed event received");
  // Runs on every close, whether or not a reward event came before it.
  RequestRewardBasedVideo();
}
void AdmobAdsManager::HandleRewardBasedVideoLeftApplication() {
  Say("HandleRewardBasedVideoLeftApplication event received");
}

void AdmobAdsManager::OnAdLoaded(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: HandleOnAdLoaded_Banner(); break;
    case AdKind::Interstitial: HandleOnAdLoaded_Interstitial(); break;
    case AdKind::Rewarded: HandleRewardBasedVideoLoaded(); break;
  }
}
void AdmobAdsManager::OnAdFailedToLoad(AdKind kind, const std::string& message) {
  switch (kind) {
    case AdKind::Banner: HandleOnAdFailedToLoad_Banner(message); break;
    case AdKind::Interstitial: HandleOnAdFailedToLoad_Interstitial(message); break;
    case AdKind::Rewarded: HandleRewardBasedVideoFailedToLoad(message); break;
  }
}
void AdmobAdsManager::OnAdOpened(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: HandleOnAdOpened_Banner(); break;
    case AdKind::Interstitial: HandleOnAdOpened_Interstitial(); break;
    case AdKind::Rewarded: HandleRewardBasedVideoOpened(); break;
  }
}
// The one event whose handlers do more than log: interstitial and rewarded closes also request a
// replacement, while a banner close does not.
void AdmobAdsManager::OnAdClosed(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: HandleOnAdClosed_Banner(); break;
    case AdKind::Interstitial: HandleOnAdClosed_Interstitial(); break;
    case AdKind::Rewarded: HandleRewardBasedVideoClosed(); break;
  }
}
void AdmobAdsManager::OnAdLeavingApplication(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: HandleOnAdLeavingApplication_Banner(); break;
    case AdKind::Interstitial: HandleOnAdLeavingApplication_Interstitial(); break;
    case AdKind::Rewarded: HandleRewardBasedVideoLeftApplication(); break;
  }
}
void AdmobAdsManager::OnRewardedStarted() { HandleRewardBasedVideoStarted(); }
void AdmobAdsManager::OnRewarded(const std::string& type, double amount) {
  HandleRewardBasedVideoRewarded(type, amount);
}
