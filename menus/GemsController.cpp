// SPDX-License-Identifier: MIT
#include "menus/GemsController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioHelper.h"
#include "data/SavedRecords.h"
#include "engine/core/Engine.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"

namespace {
void Show(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}
}  // namespace

std::int64_t GemsController::_gem() { return SavedRecords::Wallet(); }

void GemsController::Start() {
  // A wallet that grew while the home screen was away counts up from what it showed.
  const std::int64_t wallet = _gem();
  shown_ = lastShown_ >= 0 && lastShown_ < wallet ? lastShown_ : wallet;
  selectionValue = SavedRecords::SelectedCharacter();
  for (int k = 1; k <= SavedRecords::kBuyableCharacters; ++k)
    if (SavedRecords::OwnsCharacter(k))
      if (engine::UIText* label = PriceLabel(k)) label->text = Purchase;
  ShowChosen();
}

void GemsController::Update() {
  if (!SavedRecords::WalletKnown()) {
    if (text && text->text != kUnknownWallet) text->text = std::string(kUnknownWallet);
    return;
  }
  const std::int64_t target = _gem();
  if (shown_ < target) {
    // Eases out: a twelfth of what is left each frame (at least one gem), so a big win reads
    // about as fast as a small one (under a second).
    shown_ = std::min(target, shown_ + std::max<std::int64_t>(1, (target - shown_ + 11) / 12));
  } else {
    shown_ = target;  // spending shows at once
  }
  lastShown_ = shown_;
  if (text) {
    std::string label = std::to_string(shown_);
    if (text->text != label) text->text = std::move(label);
  }
}

void GemsController::Store() { Show(gemStore.get(), true); }
void GemsController::close_Store() { Show(gemStore.get(), false); }
void GemsController::instructions() { Show(help.get(), true); }
void GemsController::close_Instructions() { Show(help.get(), false); }

engine::UIText* GemsController::PriceLabel(int k) const {
  switch (k) {
    case 1: return c2.get();
    case 2: return c3.get();
    case 3: return c4.get();
    case 4: return c5.get();
    case 5: return c6.get();
    case 6: return c7.get();
    case 7: return c8.get();
    case 8: return c9.get();
    case 9: return c10.get();
    default: return nullptr;
  }
}

void GemsController::select_Character(int k) {
  if (k < 0 || k > SavedRecords::kBuyableCharacters) return;
  const SavedRecords::CharacterChoice choice = SavedRecords::BuyAndChooseCharacter(k);
  if (choice.selected) {
    selectionValue = k;
    if (engine::UIText* label = PriceLabel(k)) label->text = Purchase;
    ShowChosen();
    close_Store();
    return;
  }
  // Too dear: nothing saved changes, but the player sees and hears why nothing happened.
  if (engine::UIText* label = PriceLabel(k)) StartSequence(Shake(label), label);
  if (deniedClip) AudioHelper::CreatePlayAudioObject(deniedClip, 0.8f);
}

void GemsController::ShowChosen() {
  for (size_t i = 0; i < chosenMarks.size(); ++i)
    if (chosenMarks[i]) chosenMarks[i]->SetActive(static_cast<int>(i) == selectionValue);
}

engine::Task GemsController::Shake(engine::Ref<engine::UIText> label) {
  engine::Ref<engine::UIRect> rect = label ? label->gameObject()->GetComponent<engine::UIRect>() : nullptr;
  if (!rect) co_return;
  const float restX = rect->anchoredPosition.x;
  for (float t = 0; t < kShakeSeconds && rect; t += engine::kFrameTime) {
    const float fade = 1 - t / kShakeSeconds;
    rect->anchoredPosition.x = restX + 7 * fade * std::sin(t * 2 * 3.14159265f * 9);
    co_await engine::NextFrame();
  }
  if (rect) rect->anchoredPosition.x = restX;
}
