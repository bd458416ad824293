// SPDX-License-Identifier: MIT
#pragma once
// Base of the UI components that draw (UIImage, UIText): drawn where their object sits in a
// canvas tree, in that tree's order; several on one object draw in component order.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/UIRect.h"

namespace engine {

struct RenderContext;

class UIGraphic : public Component {
 public:
  Color color = Color::White();

  // Called by RenderSystem during a render. `frame` is the object's frame; `tint` multiplies
  // the colour (a disabled button greys its tree with it).
  virtual void DrawUI(RenderContext& ctx, const UiFrame& frame, Color tint) const = 0;
};

inline Color MultiplyColors(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
