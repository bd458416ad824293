#include "services/SdkManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "services/LoggingPlatformServices.h"

engine::Ref<SdkManager> SdkManager::cached_;

namespace {
// The analytics user every installation reports under.
constexpr const char* kAnalyticsUser = "googleUser";
}  // namespace

SdkManager::SdkManager() : services_(std::make_unique<LoggingPlatformServices>()) {}
SdkManager::~SdkManager() = default;

SdkManager* SdkManager::instance() {
  if (SdkManager* live = cached_.get()) return live;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return nullptr;
  SdkManager* found = e->FindObjectOfType<SdkManager>(true);
  if (!found) {
    // A screen started on its own (a test, a level started from the command line) has no
    // facade placed by the home screen; the services must still be reachable.
    engine::GameObject* obj = e->CreateObject("SdkManager");
    found = obj->AddComponent<SdkManager>();
    e->DontDestroyOnLoad(obj);
  }
  cached_ = found;
  return found;
}

void SdkManager::Start() { gameObject()->engine().DontDestroyOnLoad(gameObject()); }

void SdkManager::Start_Sdk() {
  services_->StartAnalytics(kAnalyticsUser);
  services_->StartAds();
  RequestBanner();
  HideBanner();
  services_->RequestInterstitial();
  services_->StartGameServices();
}

void SdkManager::ShowInterstitial() {
  if (!services_->IsInterstitialLoaded()) {
    engine::Debug::Log("SdkManager: no interstitial loaded, nothing shown");
    return;
  }
  services_->ShowInterstitial();
}

void SdkManager::ShowRewarded() {
  if (!services_->IsRewardedLoaded()) {
    engine::Debug::Log("SdkManager: no rewarded video loaded, nothing shown");
    return;
  }
  services_->ShowRewarded();
}

void SdkManager::ShowLeaderBoard() { services_->ShowLeaderBoard(); }
void SdkManager::_ShowAndroidToastMessage(const std::string& message) { services_->ShowToast(message); }

void SdkManager::RequestBanner() { services_->RequestBanner(); }
void SdkManager::ShowBanner() { services_->ShowBanner(); }
void SdkManager::HideBanner() { services_->HideBanner(); }
void SdkManager::LogEvent(const std::string& EventName) { services_->LogEvent(EventName); }
void SdkManager::PostScore(int score) { services_->PostScore(score); }

void SdkManager::SetServices(std::unique_ptr<PlatformServices> services) {
  services_ = services ? std::move(services) : std::make_unique<LoggingPlatformServices>();
}
