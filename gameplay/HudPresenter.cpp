// SPDX-License-Identifier: MIT
#include "gameplay/HudPresenter.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "gameplay/GameplayParts.h"
#include "gameplay/ScoreModel.h"

namespace {

void SetText(engine::UIText* label, const std::string& text) {
  if (label && label->text != text) label->text = text;
}

void ShowObject(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

}  // namespace

namespace HudPresenter {

// The model is not const because showing the star bar clears its needUpdateStar mark.
void Show(const HudParts& hud, ScoreModel& model, GlobalData::GameMode mode, int shotsLeft) {
  if (mode == GlobalData::PUZZLE_MODE)
    SetText(hud.txtCounter.get(), std::to_string(model.CurrentSquirrel) + "/" + std::to_string(model.RequiredSquirrel));
  else SetText(hud.txtCounter.get(), std::to_string(model.CurrentSquirrel));
  SetText(hud.txtScore.get(), std::to_string(model.CurrentScore));
  // This label is a TextMesh, which SetText does not take, so the same compare-then-write is
  // spelled out here.
  if (hud.txtRemain) {
    const std::string text = std::to_string(shotsLeft);
    if (hud.txtRemain->text != text) hud.txtRemain->text = text;
  }
  if (model.needUpdateStar) {
    if (hud.Starbar) hud.Starbar->fillAmount = model.StarFill(mode);
    // Cleared even when there is no bar, so the fill is not worked out again until the model next
    // sets the mark.
    model.needUpdateStar = false;
  }
}

void ShowWallet(const HudParts& hud, bool known, int wallet) {
  // The dash keeps an unreadable wallet distinct from an empty one, which shows 0.
  SetText(hud.txtGem.get(), known ? std::to_string(wallet) : std::string("-"));
}

void ShowLevel(const HudParts& hud, int level) {
  for (const auto& label : hud.txtLevelLabels) SetText(label.get(), std::to_string(level));
}

void PlaceStarMarkers(const HudParts& hud, const ScoreModel& model) {
  const std::array<float, 3> places =
      ScoreModel::StarMarkerPlaces(model.StarTargets, kStarBarLength, hud.StarMarkerMinGap);
  for (size_t i = 0; i < 3; ++i) {
    engine::GameObject* flag = hud.StarTargetFlags[i].get();
    // Places are matched by index, so a missing flag leaves the others at their own thresholds.
    if (!flag) continue;
    // A flag with a UIRect is moved by its anchor, any other by its local position; only x
    // changes, so its height on the bar is kept.
    if (auto* rect = flag->GetComponent<engine::UIRect>()) rect->anchoredPosition.x = places[i];
    else flag->localPosition.x = places[i];
  }
}

// Sets fixed values rather than offsets, so calling it twice gives the same layout.
void LayOutEndless(const HudParts& hud) {
  ShowObject(hud.BubbleRemainBoard.get(), false);
  ShowObject(hud.SquirrelCounter.get(), false);
  ShowObject(hud.HUDBGEndless.get(), true);
  ShowObject(hud.SplitBar.get(), true);
  if (hud.RECT_ScoreBoard) hud.RECT_ScoreBoard->anchoredPosition = {-134, -16};
  if (hud.RECT_StarBar) hud.RECT_StarBar->anchoredPosition = {-122, -52};
  if (hud.RECT_StarRealBar) {
    hud.RECT_StarRealBar->sizeDelta = {470, 12.8f};
    if (auto* picture = hud.RECT_StarRealBar->gameObject()->GetComponent<engine::UIImage>())
      picture->sprite = hud.longStarBarSprite;
  }
  // PlaceStarMarkers works to kStarBarLength, 266 units, not to the 470 set above; the markers are
  // not shown in this layout.
  for (const auto& flag : hud.StarTargetFlags) ShowObject(flag.get(), false);
}

}  // namespace HudPresenter
