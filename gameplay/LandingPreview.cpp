// SPDX-License-Identifier: MIT
#include "gameplay/LandingPreview.h"

#include <cmath>

#include "board/Bubble.h"
#include "board/IBubbleBoard.h"
#include "data/GameSettings.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameplayController.h"

namespace {

// The part of a bubble that shows its look: its first active sprite.
const engine::SpriteRenderer* ShownPart(const Bubble& b) {
  // Parts are tried in the order the search returns them. Null means no part is showing, and Show
  // then leaves the ghost's sprite as it was.
  std::vector<engine::SpriteRenderer*> parts;
  b.gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(parts);
  for (const engine::SpriteRenderer* r : parts)
    if (r->gameObject()->activeInHierarchy() && r->sprite) return r;
  return nullptr;
}

void SetShown(engine::SpriteRenderer* r, bool shown) {
  if (r && r->gameObject()->activeSelf() != shown) r->gameObject()->SetActive(shown);
}

}  // namespace

// A true result also guarantees the controller, board and loaded bubble that CurrentKey uses
// without checking.
bool LandingPreview::Wanted() const {
  const GameplayController* gc = gameplay.get();
  return settingOn_ && gc && gc->_bubbleBoard && gc->_displayingArrow && gc->ReadyToFire() &&
         gc->FlyingBubbles().empty();
}

// Gathers what the prediction is reused against: while the key stays equal and the preview is
// shown, Update skips the snapshot and the flight.
LandingPreview::Key LandingPreview::CurrentKey() const {
  const GameplayController& gc = *gameplay;
  Key k;
  k.degrees = gc.aimDegrees;
  k.from = gc._loadedBubble->gameObject()->position();
  k.board = gc._bubbleBoard->gameObject()->position();
  if (auto* list = gc._bubbleBoard->getBubbleList()) k.bubbles = list->size();
  // The bubble count alone can miss a change: if one bubble lands and another goes, the size is
  // the same but landings has risen.
  k.landings = gc.landings;
  // Catches a swap or recolouring, which can change the burst while the aim stays still.
  k.id = gc._loadedBubble->ID;
  return k;
}

void LandingPreview::Update() {
  // The setting is looked up again only when the revision moves, since this runs on every update.
  if (GameSettings::revision() != settingsRevision_) {
    settingsRevision_ = GameSettings::revision();
    settingOn_ = GameSettings::LandingPreview(GameSettings::PreviewLevel());
  }
  if (!Wanted()) {
    Hide();
    return;
  }
  time_ += gameObject()->engine().deltaTime();
  const Key k = CurrentKey();
  // A shot that does not land leaves shown_ false, so it is predicted again on the next update
  // even with an equal key.
  if (!shown_ || !(k == key_)) {
    key_ = k;
    Recompute();
  }
  // The glow breathes gently, unless the player asked for stillness.
  float alpha = kGlowAlpha;
  // The factor swings between 0.5 and 1, one full cycle every kGlowPulseSeconds.
  if (!GameSettings::ReduceMotion()) alpha *= 0.75f + 0.25f * std::sin(time_ * 6.2831853f / kGlowPulseSeconds);
  for (const auto& g : glows)
    if (g && g->gameObject()->activeSelf()) g->color.a = alpha;
}

void LandingPreview::Recompute() {
  GameplayController* gc = gameplay.get();
  if (!gc || !gc->_bubbleBoard || !gc->_loadedBubble) return;
  // The snapshot must be refreshed before predicting, or the flight would be traced through an
  // earlier board.
  SnapshotInto(*gc->_bubbleBoard, predictor_.snapshot());
  const Bubble& loaded = *gc->_loadedBubble;
  outcome_ = predictor_.PredictLanding(loaded.gameObject()->position(), gc->aimDegrees, gc->_FlyingSpeedDiv);
  if (!outcome_.lands) {
    Hide();
    return;
  }
  predictor_.Evaluate(outcome_, loaded.ID);
  Show();
}

void LandingPreview::Show() {
  GameplayController& gc = *gameplay;
  cell_ = {outcome_.cellX, outcome_.cellY};
  shown_ = true;
  if (engine::SpriteRenderer* g = ghost.get()) {
    if (const engine::SpriteRenderer* look = ShownPart(*gc._loadedBubble)) g->sprite = look->sprite;
    g->color.a = kGhostAlpha;
    const engine::Vec3 at = g->gameObject()->position();
    // Only x and y follow the prediction; keeping z leaves the ghost at its own depth.
    g->gameObject()->SetPosition({outcome_.landingPoint.x, outcome_.landingPoint.y, at.z});
    SetShown(g, true);
  }
  // The landed bubble itself bursts too; the ghost already shows it.
  size_t used = 0;
  for (const BoardGrid::Cell& c : outcome_.burstCells) {
    if (c.x == cell_.x && c.y == cell_.y) continue;
    // Cells beyond the supply of glows go unmarked: with 8 glows and 10 cells to light, the first
    // 8 are lit.
    if (used >= glows.size()) break;
    engine::SpriteRenderer* glow = glows[used++].get();
    if (!glow) continue;
    const engine::Vec2 p = predictor_.CellToWorld(c.x, c.y);
    const engine::Vec3 at = glow->gameObject()->position();
    glow->gameObject()->SetPosition({p.x, p.y, at.z});
    SetShown(glow, true);
  }
  // Turns off leftovers from the previous preview: after 5 glows and now 3, indices 3 and 4 go
  // dark.
  for (size_t i = used; i < glows.size(); ++i) SetShown(glows[i].get(), false);
}

void LandingPreview::Hide() {
  // The ghost is checked as well as shown_, so one that starts out active is hidden before any
  // preview has been shown.
  if (!shown_ && !(ghost && ghost->gameObject()->activeSelf())) return;
  shown_ = false;
  SetShown(ghost.get(), false);
  for (const auto& g : glows) SetShown(g.get(), false);
}
