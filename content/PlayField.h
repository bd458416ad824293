// SPDX-License-Identifier: MIT
#pragma once
// The world side of the game screen: the view, the glade behind the field, the side rails,
// the launcher corner (launcher, waiting stump, swap badge, shots-left sign), the aiming and
// swap areas, the endless danger line and the board templates.
#include <array>

#include "engine/core/GameObject.h"

namespace engine {
class TextMesh;
}

namespace content::playfield {

// Colliders of the aiming and swap areas live on their own layer, so only they answer the
// controller's point queries (falling bubbles carry colliders too).
constexpr int kInputLayer = 8;

struct Objects {
  engine::GameObject* camera = nullptr;
  engine::GameObject* loadedPosition = nullptr;
  engine::GameObject* waitingPosition = nullptr;
  engine::GameObject* touchableArea = nullptr;
  engine::GameObject* swapBubbleArea = nullptr;
  engine::GameObject* shotsBoard = nullptr;  // BubbleRemainBoard
  engine::TextMesh* txtRemain = nullptr;
  engine::GameObject* subTextRoot = nullptr;
  engine::GameObject* splitBar = nullptr;
  engine::GameObject* counterAnchor = nullptr;  // where face tokens fly to
};

// The view (tag "MainCamera", with the tween mover) and what hangs from it.
engine::GameObject* BuildCamera(engine::Engine& engine, Objects& out);
// Launcher corner, areas and field markings, under `world`.
void BuildField(engine::GameObject& world, Objects& out);

// The board templates the controller makes its board from.
engine::Prefab ModePuzzlePrefab();
engine::Prefab ModeEndlessPrefab();

}  // namespace content::playfield
