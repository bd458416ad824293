// SPDX-License-Identifier: MIT
#pragma once
// A text label in its object's UI rectangle. The block is placed by `alignment` inside the
// rectangle (it may overflow it; with `wrap` lines break at the rectangle's width). Lines of
// several-line text ('\n') align left, centre or right with the alignment's column.
#include <string>

#include "engine/render/UIGraphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class UIText : public UIGraphic {
 public:
  std::string text;
  float fontSize = 32;  // reference units per em (the font's point size on the 960-tall canvas)
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  bool wrap = false;
  Color outlineColor = Color::Black();
  float outlineWidth = 0;              // reference units; 0: no outline
  Color shadowColor = Color::Clear();  // alpha 0: no shadow
  Vec2 shadowOffset{2, -2};            // reference units, y up

  void DrawUI(RenderContext& ctx, const UiFrame& frame, Color tint) const override;
};

}  // namespace engine
