// SPDX-License-Identifier: MIT
#include "engine/render/TextMesh.h"

#include "engine/core/GameObject.h"
#include "engine/render/Drawing.h"
#include "engine/render/TextCache.h"

namespace engine {

// Translates the component's fields into a TextLayout for DrawTextBlock. Since fontSize is a
// capital's height, dividing by the font's cap-height ratio yields the em size: 0.5 at a ratio of
// 0.8 gives 0.625.
void TextMesh::Draw(RenderContext& ctx) const {
  if (text.empty() || fontSize <= 0) return;
  TextLayout t;
  t.text = text;
  t.bold = bold;
  t.emSize = fontSize / ctx.text.CapHeightRatio(bold);
  t.outline = outlineWidth;
  t.lineAlign = alignment;
  t.alignX = alignment == TextAlignment::Left ? 0.f : alignment == TextAlignment::Center ? 0.5f : 1.f;
  t.alignY = 0.5f;
  t.color = color;
  t.outlineColor = outlineColor;
  DrawTextBlock(ctx, t, ctx.worldToPixels * gameObject()->WorldMatrix());
}

}  // namespace engine
