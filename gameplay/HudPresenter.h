// SPDX-License-Identifier: MIT
#pragma once
// The head-up display as a view of the game's ScoreModel: squirrels, score, shots left and the
// star bar, the wallet and the level number, the endless layout and the star markers. It only
// writes what differs from what is shown, so calling it every frame costs little; any part
// that is null is skipped.
#include <string>

#include "data/GlobalData.h"

struct HudParts;
class ScoreModel;

namespace HudPresenter {

// The star bar's markers are laid out along this many reference units.
constexpr float kStarBarLength = 266.f;

// Squirrels ("found/required" in puzzle play, "found" otherwise), the score and the
// `shotsLeft` count; the star bar too when the model marks it changed (the mark is cleared).
void Show(const HudParts& hud, ScoreModel& model, GlobalData::GameMode mode, int shotsLeft);
// The wallet, or "-" while the saved one cannot be read.
void ShowWallet(const HudParts& hud, bool known, int wallet);
// Every level label shows `level` (the stage in endless play).
void ShowLevel(const HudParts& hud, int level);
// Puts the star markers at the model's thresholds along the bar.
void PlaceStarMarkers(const HudParts& hud, const ScoreModel& model);
// The endless layout: no shots board, squirrel counter or star markers; its own back and the
// split bar; the score and the star bar moved; the bar's long fill.
void LayOutEndless(const HudParts& hud);

}  // namespace HudPresenter
