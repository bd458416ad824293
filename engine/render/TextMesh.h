// SPDX-License-Identifier: MIT
#pragma once
// Text drawn in the world, transformed by its object's world matrix. The block's vertical
// middle sits on the object's position; horizontally the object's position is the block's left
// edge, centre or right edge by `alignment` (lines of several-line text align the same way).
#include <string>

#include "engine/core/Math.h"
#include "engine/render/TextAlignment.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class TextMesh : public WorldRenderer {
 public:
  std::string text;
  float fontSize = 0.5f;  // world units: the height of a capital letter
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::Center;
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  // world units; 0 draws no outline
  bool bold = false;

  void Draw(RenderContext& ctx) const override;
};

}  // namespace engine
