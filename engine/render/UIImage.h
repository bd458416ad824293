// SPDX-License-Identifier: MIT
#pragma once
// A picture filling its object's UI rectangle: a sprite stretched over it (or fitted, with
// preserveAspect), or without a sprite a plain or rounded rectangle of `color`. A fill keeps
// `fillAmount` of it, cut straight across from the fill origin (progress and loading bars).
// Without a sprite and with an outline width, only the rounded edge is drawn (focus rings).
#include "engine/render/Sprite.h"
#include "engine/render/UIGraphic.h"

namespace engine {

class UIImage : public UIGraphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical };
  // Horizontal fills grow from Left (or Right), vertical ones from Bottom (or Top).
  enum class FillOrigin { Left = 0, Bottom = 0, Right = 1, Top = 1 };

  Sprite sprite;
  float fillAmount = 1.f;  // 0..1
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  bool preserveAspect = false;
  float cornerRadius = 0;      // reference units; for sprite-less images
  float outlineWidth = 0;      // sprite-less: > 0 draws only a band this wide inside the edge
  bool raycastTarget = false;  // stops presses reaching buttons drawn under it (dialog backdrops)

  void DrawUI(RenderContext& ctx, const UiFrame& frame, Color tint) const override;
  // The part of `rect` the picture covers (preserveAspect fits the sprite's shape inside).
  Rect PictureRect(const Rect& rect) const;

 private:
  void DrawOutline(RenderContext& ctx, const Rect& rect, const Affine2D& toPixels, Color c) const;
};

}  // namespace engine
