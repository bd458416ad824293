// SPDX-License-Identifier: MIT
#pragma once
// The game screen's head-up display: the wooden top bar with the score, the level badge, the
// squirrel counter and the pause button on its first row, the star bar with its three markers
// and the gem wallet on the second; the endless bar under it (hidden); and "Ready Go!".
#include <array>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class UIButton;
class UIImage;
class UIRect;
class UIText;
}  // namespace engine

namespace content::hud {

struct Objects {
  engine::GameObject* hudBgEndless = nullptr;
  engine::GameObject* squirrelCounter = nullptr;
  engine::GameObject* readyGoText = nullptr;
  engine::GameObject* gemText = nullptr;
  engine::UIRect* rectScoreBoard = nullptr;
  engine::UIRect* rectStarBar = nullptr;
  engine::UIRect* rectStarRealBar = nullptr;
  engine::UIImage* starbar = nullptr;
  std::array<engine::GameObject*, 3> starFlags{};
  engine::UIText* txtScore = nullptr;
  engine::UIText* txtCounter = nullptr;
  engine::UIText* txtGem = nullptr;
  engine::UIText* txtLevel = nullptr;
  engine::UIButton* pauseButton = nullptr;
};

// Builds the HUD under `canvas` (a UICanvas object). `onPause` is the pause button's action.
void Build(engine::GameObject& canvas, bool endless, std::function<void()> onPause, Objects& out);

}  // namespace content::hud
