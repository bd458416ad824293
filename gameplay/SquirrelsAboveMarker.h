// SPDX-License-Identifier: MIT
#pragma once
// The tag at the play field's top edge that keeps the goal in sight: while squirrels still to
// be rescued hang above the edge (hidden under the HUD), it shows with how many, and bobs
// gently; it hides once none is up there, in endless mode and after the end of a game. Set up
// by the screen's content.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class UIText;
}
class Bubble;
class GameplayController;

class SquirrelsAboveMarker : public engine::Component {
 public:
  // ---- set up
  engine::Ref<GameplayController> gameplay;
  engine::Ref<engine::GameObject> tag;  // shown while any squirrel is above the edge
  engine::Ref<engine::UIText> txtCount;
  float fieldTopUi = 0;  // the edge, as a y of the UI canvas (reference units from its top)

  // The squirrels on `board` still to be rescued whose centre is above world y `edgeY`.
  static int CountAbove(const std::vector<engine::Ref<Bubble>>& board, float edgeY);
  // The world y of the edge through the main view as it stands.
  float EdgeWorldY() const;
  // How many the tag counts now (0 while it is hidden).
  int shown() const { return shown_; }

  void Update() override;

 private:
  int shown_ = -1;
  float bob_ = 0;
};
