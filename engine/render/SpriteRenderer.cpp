// SPDX-License-Identifier: MIT
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ArtCache.h"
#include "engine/render/Drawing.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Completes a sprite's requested size and draws the art in a rectangle centred on the object's
// origin. Draw and drawnSize share FillInSize, so the measured size and the drawn one follow the
// same rules; Draw takes the art from its context, drawnSize from the running engine.
Vec2 FillInSize(Vec2 size, Vec2 intrinsic) {
  const float aspect = intrinsic.y > 0 ? intrinsic.x / intrinsic.y : 1.f;
  if (size.x == 0 && size.y == 0) return intrinsic * 0.01f;
  if (size.x == 0) return {size.y * aspect, size.y};
  // An aspect of 0 cannot be divided by, so the height then copies the width.
  if (size.y == 0) return {size.x, aspect > 0 ? size.x / aspect : size.x};
  return size;
}

}  // namespace

Vec2 SpriteRenderer::drawnSize() const {
  if (size.x != 0 && size.y != 0) return size;
  Vec2 intrinsic{1, 1};
  if (sprite) {
    const float aspect = sprite.aspect();
    // One missing side needs only the ratio, so a height of 1 will do: size {0, 2} at aspect 1.5
    // becomes {3, 2}.
    intrinsic = {aspect, 1};
    if (size.x == 0 && size.y == 0) intrinsic = gameObject()->engine().render().art().IntrinsicSize(sprite);
  }
  return FillInSize(size, intrinsic);
}

void SpriteRenderer::Draw(RenderContext& ctx) const {
  if (!sprite) return;
  const Vec2 s = (size.x != 0 && size.y != 0) ? size : FillInSize(size, ctx.art.IntrinsicSize(sprite));
  const Rect local{-s.x * 0.5f, -s.y * 0.5f, s.x, s.y};
  DrawArt(ctx, sprite, local, ctx.worldToPixels * gameObject()->WorldMatrix(), color, flipX, flipY);
}

}  // namespace engine
