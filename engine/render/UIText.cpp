// SPDX-License-Identifier: MIT
#include "engine/render/UIText.h"

#include "engine/render/Drawing.h"

namespace engine {

// Fills a TextLayout from the label's fields and its frame, then hands it to DrawTextBlock with
// the matrix from frame to pixels.
void UIText::DrawUI(RenderContext& ctx, const UiFrame& frame, Color tint) const {
  if (text.empty() || fontSize <= 0) return;
  const int a = static_cast<int>(alignment);
  // MiddleRight is 5: column 2 and row 1, so alignX is 1 and alignY 0.5. The row is flipped
  // because y points up.
  const int column = a % 3, row = a / 3;  // row 0 is the top
  TextLayout t;
  t.text = text;
  t.bold = bold;
  t.emSize = fontSize;
  t.outline = outlineWidth;
  t.wrapWidth = wrap ? frame.rect.w : 0;
  t.lineAlign = static_cast<TextAlignment>(column);
  t.box = frame.rect;
  t.alignX = static_cast<float>(column) * 0.5f;
  t.alignY = 1.f - static_cast<float>(row) * 0.5f;
  t.color = MultiplyColors(color, tint);
  t.outlineColor = MultiplyColors(outlineColor, tint);
  t.shadowColor = MultiplyColors(shadowColor, tint);
  t.shadowOffset = shadowOffset;
  DrawTextBlock(ctx, t, ctx.canvasToPixels * frame.toCanvas);
}

}  // namespace engine
