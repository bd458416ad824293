// SPDX-License-Identifier: MIT
#pragma once
// Drawing steps shared by the renderer components: art stretched over a local rectangle (with
// flips and fills) and text blocks. Called from components' Draw() during a render.
#include <cmath>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextCache.h"

namespace engine {

// Part of a picture kept by a fill: along x (axis 0) or y (axis 1), `amount` of it measured from
// the left/bottom edge, or from the right/top one when `fromEnd`.
struct FillCut {
  int axis = -1;  // -1: whole picture
  float amount = 1.f;
  bool fromEnd = false;
};

// Draws `sprite` stretched over `local` (a rectangle in a y-up local space mapped to pixels by
// `toPixels`), tinted. Asks for the art at the size it lands at.
void DrawArt(RenderContext& ctx, const Sprite& sprite, const Rect& local, const Affine2D& toPixels, Color tint,
             bool flipX = false, bool flipY = false, FillCut cut = {});

struct TextLayout {
  std::string_view text;
  bool bold = false;
  float emSize = 1;     // local units per em (the font's point size)
  float outline = 0;    // local units
  float wrapWidth = 0;  // local units; 0 breaks lines only at '\n'
  TextAlignment lineAlign = TextAlignment::Left;
  Rect box;             // the block is placed inside (or around, when larger) this local box
  float alignX = 0.5f;  // 0 left .. 1 right of the box
  float alignY = 0.5f;  // 0 bottom .. 1 top of the box
  Color color = Color::White();
  Color outlineColor = Color::Black();
  Color shadowColor = Color::Clear();
  Vec2 shadowOffset;  // local units
};
void DrawTextBlock(RenderContext& ctx, const TextLayout& layout, const Affine2D& toPixels);

// Pixels per local unit along the local x and y axes of `m`.
inline Vec2 AxisScales(const Affine2D& m) {
  return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

}  // namespace engine
