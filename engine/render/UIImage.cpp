#include "engine/render/UIImage.h"

#include <algorithm>

#include "engine/render/ArtCache.h"
#include "engine/render/Drawing.h"
#include "engine/render/Painter.h"

namespace engine {

Rect UIImage::PictureRect(const Rect& r) const {
  if (!preserveAspect || !sprite) return r;
  const float aspect = sprite.aspect();
  if (aspect <= 0 || r.h == 0) return r;
  if (r.w / r.h > aspect) {
    const float w = r.h * aspect;
    return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
  }
  const float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

void UIImage::DrawUI(RenderContext& ctx, const UiFrame& frame, Color tint) const {
  if (frame.rect.w <= 0 || frame.rect.h <= 0) return;
  const Color c = MultiplyColors(color, tint);
  const Affine2D toPixels = ctx.canvasToPixels * frame.toCanvas;
  FillCut cut;
  if (fillMethod != FillMethod::None) {
    cut.axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    cut.amount = std::clamp(fillAmount, 0.f, 1.f);
    cut.fromEnd = fillOrigin == FillOrigin::Right;
    if (cut.amount <= 0.f) return;
  }
  if (sprite) {
    DrawArt(ctx, sprite, PictureRect(frame.rect), toPixels, c, false, false, cut);
    return;
  }
  if (ctx.prefetch || c.a <= 0.f) return;
  const Rect& r = frame.rect;
  std::vector<Vec2> outline = RoundedRectOutline(r, cornerRadius);
  if (cut.axis == 0) {
    const float w = r.w * cut.amount;
    outline = cut.fromEnd ? ClipConvex(outline, 0, r.x + r.w - w, false) : ClipConvex(outline, 0, r.x + w, true);
  } else if (cut.axis == 1) {
    const float h = r.h * cut.amount;
    outline = cut.fromEnd ? ClipConvex(outline, 1, r.y + r.h - h, false) : ClipConvex(outline, 1, r.y + h, true);
  }
  for (Vec2& p : outline) p = toPixels.Apply(p);
  ctx.painter.FillConvex(outline, c);
}

}  // namespace engine
