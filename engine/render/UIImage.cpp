// SPDX-License-Identifier: MIT
#include "engine/render/UIImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/ArtCache.h"
#include "engine/render/Drawing.h"
#include "engine/render/Painter.h"

namespace engine {

// Draws a UI rectangle in one of three ways: a sprite through DrawArt, a band along the rounded
// edge, or a filled rounded polygon. DrawUI chooses in that order, so a sprite makes the outline
// and corner settings irrelevant. Shapes are built in the frame's own units and mapped to pixels
// last, which lets them turn and scale with the object.
Rect UIImage::PictureRect(const Rect& r) const {
  if (!preserveAspect || !sprite) return r;
  const float aspect = sprite.aspect();
  if (aspect <= 0 || r.h == 0) return r;
  // The rectangle is wider than the sprite, so height decides: a square sprite in 200 x 100
  // becomes 100 wide, moved in by 50.
  if (r.w / r.h > aspect) {
    const float w = r.h * aspect;
    return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
  }
  const float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

void UIImage::DrawOutline(RenderContext& ctx, const Rect& r, const Affine2D& toPixels, Color c) const {
  // A band of quads between the edge and the edge moved in by the width, corner by corner.
  constexpr int kSegments = 6;
  const float w = std::min(outlineWidth, std::min(r.w, r.h) * 0.5f);
  // At least the band's width, so the inner radius never goes negative: width 4 with corner 0
  // gives outer radius 4 and inner 0.
  const float radius = std::clamp(cornerRadius, w, std::min(r.w, r.h) * 0.5f);
  const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                           {r.x + r.w - radius, r.y + r.h - radius},
                           {r.x + radius, r.y + r.h - radius},
                           {r.x + radius, r.y + radius}};
  std::vector<Vec2> outer, inner;
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= kSegments; ++i) {
      // Corner k sweeps 90 degrees from -90 + 90k, so the order of centres must match. Joining one
      // corner's last point to the next one's first makes the straight sides.
      const float a = (-90.f + 90.f * static_cast<float>(k) + 90.f * static_cast<float>(i) / kSegments) * kDeg2Rad;
      const Vec2 dir{std::cos(a), std::sin(a)};
      outer.push_back(toPixels.Apply({centres[k].x + radius * dir.x, centres[k].y + radius * dir.y}));
      inner.push_back(toPixels.Apply({centres[k].x + (radius - w) * dir.x, centres[k].y + (radius - w) * dir.y}));
    }
  }
  for (size_t i = 0; i < outer.size(); ++i) {
    const size_t j = (i + 1) % outer.size();
    const Vec2 quad[4] = {outer[i], outer[j], inner[j], inner[i]};
    ctx.painter.FillConvex(quad, c);
  }
}

void UIImage::DrawUI(RenderContext& ctx, const UiFrame& frame, Color tint) const {
  if (frame.rect.w <= 0 || frame.rect.h <= 0) return;
  const Color c = MultiplyColors(color, tint);
  const Affine2D toPixels = ctx.canvasToPixels * frame.toCanvas;
  FillCut cut;
  if (fillMethod != FillMethod::None) {
    cut.axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    cut.amount = std::clamp(fillAmount, 0.f, 1.f);
    // Top has the same value as Right, so this covers vertical fills too.
    cut.fromEnd = fillOrigin == FillOrigin::Right;
    if (cut.amount <= 0.f) return;
  }
  if (sprite) {
    DrawArt(ctx, sprite, PictureRect(frame.rect), toPixels, c, false, false, cut);
    return;
  }
  // Placed after the sprite branch, so DrawArt is still called during a prefetch.
  if (ctx.prefetch || c.a <= 0.f) return;
  const Rect& r = frame.rect;
  if (outlineWidth > 0.f) {
    DrawOutline(ctx, r, toPixels, c);
    return;
  }
  std::vector<Vec2> outline = RoundedRectOutline(r, cornerRadius);
  if (cut.axis == 0) {
    const float w = r.w * cut.amount;
    // For width 200 and amount 0.25, w is 50: the cut falls at 50 from the left, or at 150 when
    // filling from the end.
    outline = cut.fromEnd ? ClipConvex(outline, 0, r.x + r.w - w, false) : ClipConvex(outline, 0, r.x + w, true);
  } else if (cut.axis == 1) {
    const float h = r.h * cut.amount;
    outline = cut.fromEnd ? ClipConvex(outline, 1, r.y + r.h - h, false) : ClipConvex(outline, 1, r.y + h, true);
  }
  for (Vec2& p : outline) p = toPixels.Apply(p);
  ctx.painter.FillConvex(outline, c);
}

}  // namespace engine
