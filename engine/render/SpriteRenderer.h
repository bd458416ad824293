// SPDX-License-Identifier: MIT
#pragma once
// Draws a sprite in the world, centred on its object and transformed by the object's world
// matrix (position, rotation z, lossy scale; a negative scale mirrors).
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class SpriteRenderer : public WorldRenderer {
 public:
  Sprite sprite;
  Color color = Color::White();  // multiplies the art; alpha fades it
  // World units at scale 1. A 0 side follows the art's aspect from the other one; both 0 take
  // the art's own size at 100 SVG units per world unit.
  Vec2 size{1, 1};
  bool flipX = false;
  bool flipY = false;

  // `size` with its zero sides filled in (main thread: may read the art file once).
  Vec2 drawnSize() const;
  void Draw(RenderContext& ctx) const override;
};

}  // namespace engine
