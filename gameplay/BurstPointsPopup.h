// SPDX-License-Identifier: MIT
#pragma once
// The points of each burst and fall, shown where they happen: a number that pops up over the
// bubbles, rises and fades within a second; a longer run of bursting shots shows it larger.
// Listens to the game controller's onBurstPoints; the look is set up by the screen's content.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"
#include "gameplay/BurstPoints.h"

namespace engine {
class TextMesh;
}
class GameplayController;

class BurstPointsPopup : public engine::Component {
 public:
  // ---- set up
  engine::Ref<GameplayController> gameplay;
  float textSize = 0.22f;          // a single burst's capital height, world units
  float comboGrowth = 0.12f;       // larger by this share for each bursting shot in a row after the first
  int comboGrowthSteps = 5;        // up to this many
  engine::Color burstColor = engine::Color::White();
  engine::Color fallColor = engine::Color::White();
  engine::Color outlineColor = engine::Color::Black();
  int sortingOrder = 0;
  float clipTopUi = -1;            // the play field's top edge (see WorldRenderer)
  float minY = -1e9f, maxY = 1e9f; // where a popup may stand (kept off the HUD and the ground)

  static constexpr float kLife = 0.9f;     // seconds on screen
  static constexpr float kRise = 0.55f;    // world units risen over its life
  static constexpr float kPopTime = 0.12f; // the pop in, from larger to its size
  static constexpr float kFadeFrom = 0.45f;

  // A popup for `p` (nothing for no points).
  void Show(const BurstPoints& p);
  // The texts up now, oldest first.
  std::vector<engine::TextMesh*> Shown() const;

  void Start() override;  // listens to the controller
  void Update() override;
  void OnDestroy() override;

 private:
  struct Popup {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::TextMesh> text;
    engine::Vec3 from;
    engine::Color color, outline;
    float age = 0;
  };
  std::vector<Popup> popups_;
};
