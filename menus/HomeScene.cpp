// SPDX-License-Identifier: MIT
#include "menus/HomeScene.h"

#include "audio/MusicHandover.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/WebPage.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "menus/GemsController.h"
#include "menus/InitScript.h"
#include "menus/LeaderboardPanel.h"
#include "services/DesktopToast.h"
#include "services/SdkManager.h"

namespace {

constexpr float kFullPercent = 100;
constexpr float kLoadingCapPercent = 20;  // where the bar waits for the tables
constexpr float kLoadWaitSeconds = 1;

void Show(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

}  // namespace

void HomeScene::Start() {
  if (!GlobalData::DataLoaded) {
    StartSequence(LoadData());
  } else {
    LoadDataFinished = true;
    if (InitScript* init = InitScript::instance.get()) init->showAds(false);
  }
}

engine::Task HomeScene::LoadData() {
  GlobalData::LoadLevelData();
  co_await engine::Wait(kLoadWaitSeconds);
  LoadDataFinished = true;
}

void HomeScene::Update() {
  if (UIs && !UIs->activeSelf()) LoadingStep();
  UpdateFreeGift();
  engine::Engine& e = gameObject()->engine();
  if (exitHintLeft > 0) exitHintLeft -= static_cast<float>(engine::kFrameTime);
  if (e.input().BackKeyDown()) {
    // A panel over the menu closes first, as the back key does everywhere else in the game.
    if (ClosePanel()) return;
    // A web page has nothing to quit to (the browser's own back leaves it), and a hint to
    // press again would promise what cannot happen: there the key does nothing more.
    if (engine::page::kInPage) return;
    if (exitHintLeft > 0) {
      // The hint asked for one more press: this is it, at whatever pace it came.
      e.RequestQuit();
      return;
    }
    ++AppExitCount;
    // Every press schedules its own end of the window.
    StartSequence(DisableDoubleClickLater());
  }
}

void HomeScene::UpdateFreeGift() {
  if (!FreeCoinsSlot) return;
  SdkManager* sdk = SdkManager::instance();
  const bool ready = sdk && sdk->IsRewardedLoaded();
  // Nothing is laid out again unless the button's state changes, so the row keeps its placed
  // positions until then.
  if (FreeCoinsSlot->activeSelf() == ready) return;
  FreeCoinsSlot->SetActive(ready);
  std::vector<engine::GameObject*> shown;
  for (const auto& slot : roundRow)
    if (slot && slot->activeSelf()) shown.push_back(slot.get());
  // The float cast keeps the half step of an even count: with centre 270 and spacing 100, three
  // buttons start at 170 and four at 120.
  const float first = roundRowCentre - (static_cast<float>(shown.size()) - 1) / 2 * roundSpacing;
  for (size_t i = 0; i < shown.size(); ++i)
    if (auto* rect = shown[i]->GetComponent<engine::UIRect>())
      rect->anchoredPosition.x = first + static_cast<float>(i) * roundSpacing;
}

void HomeScene::LoadingStep() {
  if (currentLoadPercent >= kFullPercent) {
    Show(LoadingText.get(), false);
    Show(UIs.get(), true);
    Show(Gang.get(), true);
    MusicHandover::ToMenuMusic(*this);
    return;
  }
  const float cap = LoadDataFinished ? kFullPercent : kLoadingCapPercent;
  if (currentLoadPercent < cap) {
    currentLoadPercent += 1;
    if (LoadingBar) LoadingBar->fillAmount = currentLoadPercent / kFullPercent;
  }
}

// Two presses 0.2 s apart start two of these. The first to end sees a count of 2, quits and clears
// it; the second finds 0 and does nothing.
engine::Task HomeScene::DisableDoubleClickLater() {
  co_await engine::Wait(kDoubleClickSeconds);
  DisableDoubleClick();
}

void HomeScene::DisableDoubleClick() {
  // Three or more presses in one window quit as two do: the player plainly wants out.
  if (AppExitCount >= 2) {
    gameObject()->engine().RequestQuit();
  } else if (AppExitCount == 1) {
    if (SdkManager* sdk = SdkManager::instance()) sdk->_ShowAndroidToastMessage(kExitHint);
    exitHintLeft = DesktopToast::kShownSeconds;  // as long as the toast is up
  }
  AppExitCount = 0;
}

bool HomeScene::menuShown() const { return UIs && UIs->activeSelf(); }

void HomeScene::GotoLevelScene() {
  gameObject()->engine().LoadScene("LevelSelect");
}

void HomeScene::StartEndlessMode() {
  if (!endlessAvailable) {
    if (SdkManager* sdk = SdkManager::instance()) sdk->_ShowAndroidToastMessage(kNoEndlessHint);
    return;
  }
  GlobalData::gameMode = GlobalData::ENDLESS_MODE;
  GlobalData::SetCurrentLevel(1);
  gameObject()->engine().LoadScene("GameScene");
}

// Closes at most one panel a call, in the order options, leaderboard, gem store. The result tells
// Update whether the press was used up or counts towards quitting.
bool HomeScene::ClosePanel() {
  if (OptionMenu && OptionMenu->activeSelf()) {
    HideOptionMenu();
    return true;
  }
  for (LeaderboardPanel* board : gameObject()->engine().FindObjectsOfType<LeaderboardPanel>())
    if (board->isOpen()) {
      board->Close();
      return true;
    }
  for (GemsController* gems : gameObject()->engine().FindObjectsOfType<GemsController>())
    if (gems->gemStore && gems->gemStore->activeSelf()) {
      gems->close_Store();
      return true;
    }
  return false;
}

void HomeScene::ShowOptionMenu() { Show(OptionMenu.get(), true); }
void HomeScene::HideOptionMenu() { Show(OptionMenu.get(), false); }

void HomeScene::OnFreeCoinsClick() {
  SdkManager* sdk = SdkManager::instance();
  if (!sdk) return;
  sdk->ShowRewarded();
}

void HomeScene::ShowLeaderBoard() {
  if (SdkManager* sdk = SdkManager::instance()) sdk->ShowLeaderBoard();
}
