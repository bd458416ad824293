// SPDX-License-Identifier: MIT
#include "services/SdkManager.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "services/AdmobAdsManager.h"
#include "services/DesktopServices.h"
#include "services/FirebaseManager.h"
#include "services/GooglePlayGamesManager.h"
#include "services/NativeAndroidTextShare.h"
#include "services/PageServices.h"

// Passes the game's requests on to wrapper components on the facade's own object, looking the
// wrapper up at each call and doing nothing when it is absent. The backend is picked by build
// target at construction, and toasts go to it directly. Awake adds the wrappers, Start_Sdk starts
// three of them in order, and SetServices swaps the backend. This reference is shared by the calls
// of instance(), which search again once the object it points to is gone.
engine::Ref<SdkManager> SdkManager::cached_;

namespace {

// The backend of the platform the game was built for.
std::unique_ptr<PlatformServices> DefaultServices() {
#ifdef __EMSCRIPTEN__
  return std::make_unique<PageServices>();
#else
  return std::make_unique<DesktopServices>();
#endif
}

}  // namespace

// The backend is made here, ahead of Awake, so services() has an object to return from the start.
SdkManager::SdkManager() : services_(DefaultServices()) {}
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

// Adds only the wrappers that are missing, so those already placed on the object are kept and not
// doubled.
void SdkManager::Awake() {
  engine::GameObject* obj = gameObject();
  if (!obj->GetComponent<AdmobAdsManager>()) obj->AddComponent<AdmobAdsManager>();
  if (!obj->GetComponent<FirebaseManager>()) obj->AddComponent<FirebaseManager>();
  if (!obj->GetComponent<GooglePlayGamesManager>()) obj->AddComponent<GooglePlayGamesManager>();
  if (!obj->GetComponent<NativeAndroidTextShare>()) obj->AddComponent<NativeAndroidTextShare>();
}

// Covers a facade placed in a screen; one made by instance() has been kept already.
void SdkManager::Start() { gameObject()->engine().DontDestroyOnLoad(gameObject()); }

void SdkManager::Start_Sdk() {
  if (auto* firebase = gameObject()->GetComponent<FirebaseManager>()) firebase->StartFirebase_SDK();
  if (auto* ads = gameObject()->GetComponent<AdmobAdsManager>()) ads->StartAdmobSdk();
  if (auto* games = gameObject()->GetComponent<GooglePlayGamesManager>()) games->GPGStartSdk();
}

void SdkManager::ShowInterstitial() {
  if (auto* ads = gameObject()->GetComponent<AdmobAdsManager>()) ads->Interstitial_Show();
}

bool SdkManager::IsRewardedLoaded() {
  auto* ads = gameObject()->GetComponent<AdmobAdsManager>();
  // Without the wrapper the answer is false, the same as for a video that has not loaded.
  return ads && ads->RewardedReady();
}

void SdkManager::ShowRewarded() {
  if (auto* ads = gameObject()->GetComponent<AdmobAdsManager>()) ads->Rewarded_Show();
}

void SdkManager::ShowBanner() {
  if (auto* ads = gameObject()->GetComponent<AdmobAdsManager>()) ads->Banner_Show();
}

void SdkManager::HideBanner() {
  if (auto* ads = gameObject()->GetComponent<AdmobAdsManager>()) ads->Banner_Hide();
}

void SdkManager::RequestBanner() {
  if (auto* ads = gameObject()->GetComponent<AdmobAdsManager>()) ads->RequestBanner();
}

void SdkManager::LogEvent(const std::string& EventName) {
  if (auto* firebase = gameObject()->GetComponent<FirebaseManager>()) firebase->FirebaseLogEvent(EventName);
}

void SdkManager::PostScore(int score) {
  if (auto* games = gameObject()->GetComponent<GooglePlayGamesManager>()) games->GPG_PostScore(score);
}

void SdkManager::PostEndlessScore(int score) {
  if (auto* games = gameObject()->GetComponent<GooglePlayGamesManager>()) games->GPG_PostEndlessScore(score);
}

void SdkManager::ShowLeaderBoard() {
  if (auto* games = gameObject()->GetComponent<GooglePlayGamesManager>()) games->ShowLeaderBoard();
}

void SdkManager::ShareText() {
  if (auto* share = gameObject()->GetComponent<NativeAndroidTextShare>()) share->ShareText();
}

void SdkManager::_ShowAndroidToastMessage(const std::string& message) { services_->ShowToast(message); }

void SdkManager::SetServices(std::unique_ptr<PlatformServices> services) {
  // Destroys the old backend, so references taken earlier from services() end here and the
  // wrappers must be attached again afterwards.
  services_ = services ? std::move(services) : DefaultServices();
  // The wrappers listen to the new backend from now on (once each).
  if (auto* ads = gameObject()->GetComponent<AdmobAdsManager>()) ads->Attach(*services_);
  // NativeAndroidTextShare needs no such call, because it asks services() afresh at each share.
  if (auto* firebase = gameObject()->GetComponent<FirebaseManager>()) firebase->Attach(*services_);
}
