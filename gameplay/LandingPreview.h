// SPDX-License-Identifier: MIT
#pragma once
// The landing preview: while the player aims, a translucent ghost of the loaded bubble sits in
// the cell where the shot would come to rest, and the bubbles that would burst with it glow
// softly. Both come from the board's own flight, meeting and burst rules (ShotPredictor over a
// snapshot of the board), so the ghost is where the bubble lands.
//
// Shown only while the guide is shown, the loaded bubble is at rest and nothing is in flight
// (a bubble on its way may still change the board). Worked out again only when the aim, the
// loaded bubble, the board's place or its bubbles change. The player's setting
// (GameSettings::LandingPreview) switches it; "Reduce motion" keeps the glow still.
#include <vector>

#include "board/BoardGrid.h"
#include "board/ShotPredictor.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}
class GameplayController;

class LandingPreview : public engine::Component {
 public:
  static constexpr float kGhostAlpha = 0.45f;
  static constexpr float kGlowAlpha = 0.55f;
  static constexpr float kGlowPulseSeconds = 1.2f;

  engine::Ref<GameplayController> gameplay;                // set up
  engine::Ref<engine::SpriteRenderer> ghost;               // set up: hidden at the start
  std::vector<engine::Ref<engine::SpriteRenderer>> glows;  // set up: a pool, hidden

  void Update() override;

  // The ghost is up, in `cell()`.
  bool shown() const { return shown_; }
  BoardGrid::Cell cell() const { return cell_; }
  // Side-wall bounces on the way there.
  int bounces() const { return outcome_.wallBounces; }
  // The cells that glow (would burst), in the order the board would burst them.
  const std::vector<BoardGrid::Cell>& burstCells() const { return outcome_.burstCells; }

  // Works the preview out for the board and aim as they are now, whatever changed (the
  // benchmark's hot path; Update calls it only on a change).
  void Recompute();

 private:
  struct Key {
    float degrees = 0;
    engine::Vec3 from, board;
    size_t bubbles = 0;
    int landings = -1, id = -1;
    bool operator==(const Key&) const = default;
  };
  bool Wanted() const;
  Key CurrentKey() const;
  void Hide();
  void Show();

  ShotPredictor predictor_;
  ShotOutcome outcome_;
  Key key_;
  bool shown_ = false;
  BoardGrid::Cell cell_;
  int settingsRevision_ = -1;
  bool settingOn_ = false;
  float time_ = 0;
};
