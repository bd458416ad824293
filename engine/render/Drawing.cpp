// SPDX-License-Identifier: MIT
#include "engine/render/Drawing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/ArtCache.h"
#include "engine/render/Painter.h"
#include "engine/render/UIGraphic.h"

namespace engine {

// Draws sprites and blocks of text through the context's painter, placing each by mapping a local
// rectangle, whose y grows upward, through an affine transform to pixels. Both functions first
// drop what would be invisible or tiny, then ask a cache for a texture made for the size on screen
// and hand the painter a quad. Sprites may also be mirrored, cut down to a part along one axis, or
// filled as a plain colour with no texture. In a prefetch pass nothing is drawn: sprites in view
// only request their art, even at zero alpha, and text is skipped.
void DrawArt(RenderContext& ctx, const Sprite& sprite, const Rect& local, const Affine2D& toPixels, Color tint,
             bool flipX, bool flipY, FillCut cut) {
  if (sprite.empty() || (tint.a <= 0.f && !ctx.prefetch)) return;
  const Vec2 scale = AxisScales(toPixels);
  const float pxW = std::abs(local.w) * scale.x, pxH = std::abs(local.h) * scale.y;
  if (pxW < 0.5f || pxH < 0.5f) return;
  // Art wholly outside the view is neither drawn nor made.
  const Quad whole = Quad::FromLocalRect(local, toPixels);
  // The transform may turn the rectangle, so the view test uses the box around all four mapped
  // corners.
  const Vec2 corners[4] = {whole.topLeft, whole.topRight, whole.bottomLeft, whole.bottomRight()};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  const Rect& v = ctx.viewport;
  if (maxX < v.x || minX > v.x + v.w || maxY < v.y || minY > v.y + v.h) return;
  if (ctx.prefetch) {
    ctx.art.Request(ctx.renderer, sprite, pxW, pxH);
    return;
  }
  Color flat;
  if (ctx.window && ctx.art.FlatColor(sprite, flat)) {
    // A flat colour needs no picture: fill the (cut) rectangle.
    Rect r = local;
    if (cut.axis == 0) {
      // With x 10, width 100 and amount 0.25 cut from the end, kept is 25 and x becomes 85.
      const float kept = r.w * std::clamp(cut.amount, 0.f, 1.f);
      if (cut.fromEnd) r.x += r.w - kept;
      r.w = kept;
    } else if (cut.axis == 1) {
      const float kept = r.h * std::clamp(cut.amount, 0.f, 1.f);
      if (cut.fromEnd) r.y += r.h - kept;
      r.h = kept;
    }
    const Quad q = Quad::FromLocalRect(r, toPixels);
    const Color c = MultiplyColors(flat, tint);
    const Vec2 br = q.bottomRight();
    // Only an unturned quad can go out as a plain rectangle. The transform may still mirror it,
    // hence the minimum and absolute values.
    if (q.topLeft.y == q.topRight.y && q.topLeft.x == q.bottomLeft.x) {
      ctx.painter.FillRect({std::min(q.topLeft.x, br.x), std::min(q.topLeft.y, br.y), std::abs(br.x - q.topLeft.x),
                            std::abs(br.y - q.topLeft.y)},
                           c);
    } else {
      // Corners must go round the outline here; the row by row order of the view test above would
      // make the shape cross itself.
      const Vec2 corners[4] = {q.topLeft, q.topRight, br, q.bottomLeft};
      ctx.painter.FillConvex(corners, c);
    }
    return;
  }
  const ArtCache::Lookup art = ctx.art.Get(ctx.renderer, sprite, pxW, pxH);
  if (!art.texture) {
    ++ctx.artMissing;
    return;
  }

  Rect r = local;
  SDL_Rect src{0, 0, art.size.width, art.size.height};
  if (cut.axis >= 0) {
    const float amount = std::clamp(cut.amount, 0.f, 1.f);
    if (cut.axis == 0) {
      // The cut snaps to whole texels and the drawn width follows the rounded count, so the
      // picture never stretches. For a 10 texel texture drawn 50 wide, amount 0.33 keeps 3 texels
      // and a width of 15, not 16.5.
      src.w = static_cast<int>(std::lround(amount * static_cast<float>(art.size.width)));
      const float kept = r.w * static_cast<float>(src.w) / static_cast<float>(art.size.width);
      if (cut.fromEnd) r.x += r.w - kept;
      r.w = kept;
      // Texture columns run left to right unless the picture is mirrored.
      if (cut.fromEnd != flipX) src.x = art.size.width - src.w;
    } else {
      src.h = static_cast<int>(std::lround(amount * static_cast<float>(art.size.height)));
      const float kept = r.h * static_cast<float>(src.h) / static_cast<float>(art.size.height);
      if (cut.fromEnd) r.y += r.h - kept;
      r.h = kept;
      // Texture rows run top to bottom: the bottom part is the last rows.
      if (cut.fromEnd == flipY) src.y = art.size.height - src.h;
    }
    // A small amount can round to no texels at all, such as 0.04 of 10.
    if (src.w <= 0 || src.h <= 0) return;
  }
  // Mirroring swaps the quad's corners and leaves the source rectangle positive. It comes after
  // the cut, so the kept part is mirrored in place.
  const float left = flipX ? r.x + r.w : r.x, right = flipX ? r.x : r.x + r.w;
  const float top = flipY ? r.y : r.y + r.h, bottom = flipY ? r.y + r.h : r.y;
  Quad q{toPixels.Apply({left, top}), toPixels.Apply({right, top}), toPixels.Apply({left, bottom})};
  ctx.painter.DrawTexture(art.texture, src, q, tint);
}

void DrawTextBlock(RenderContext& ctx, const TextLayout& t, const Affine2D& toPixels) {
  if (ctx.prefetch || t.text.empty() || t.emSize <= 0.f) return;
  if (t.color.a <= 0.f && t.outlineColor.a <= 0.f && t.shadowColor.a <= 0.f) return;
  const float pxPerUnit = AxisScales(toPixels).y;
  const float wantedPoints = t.emSize * pxPerUnit;
  if (wantedPoints < 1.f) return;
  TextCache::Request req;
  req.text = t.text;
  req.bold = t.bold;
  req.pointSize = TextCache::BucketPointSize(wantedPoints);
  // The texture is made at a bucketed size, so its measures are scaled back to local units. If 40
  // wanted points got a 48 point bucket, an em size of 20 would give about 0.417 units per texel.
  const float unitsPerTexel = t.emSize / static_cast<float>(req.pointSize);  // local units per texture pixel
  // A thin outline still gets one texel, while zero means no outline.
  req.outline = t.outline > 0 ? std::max(1, static_cast<int>(std::lround(t.outline / unitsPerTexel))) : 0;
  req.wrapWidth = t.wrapWidth > 0 ? std::max(1, static_cast<int>(t.wrapWidth / unitsPerTexel)) : 0;
  req.align = t.lineAlign;
  const TextCache::Block* b = ctx.text.Get(ctx.renderer, req);
  if (!b) return;

  const float w = static_cast<float>(b->width) * unitsPerTexel, h = static_cast<float>(b->height) * unitsPerTexel;
  // Alignment shares out the spare room: 0 puts the block at the box's low edge, 0.5 centres it
  // and 1 puts it at the high edge.
  const Rect glyphs{t.box.x + (t.box.w - w) * t.alignX, t.box.y + (t.box.h - h) * t.alignY, w, h};
  const SDL_Rect all{0, 0, b->width, b->height};
  // Shadow, outline and glyphs are drawn in this order so that each covers the one before.
  if (t.shadowColor.a > 0.f) {
    Rect s = glyphs;
    s.x += t.shadowOffset.x;
    s.y += t.shadowOffset.y;
    ctx.painter.DrawTexture(b->glyphs, all, Quad::FromLocalRect(s, toPixels), t.shadowColor);
  }
  if (b->outline && t.outlineColor.a > 0.f) {
    // The outlined glyphs are larger by the outline on every side; centre them on the glyphs.
    const float ow = static_cast<float>(b->outlineWidth) * unitsPerTexel;
    const float oh = static_cast<float>(b->outlineHeight) * unitsPerTexel;
    const Rect o{glyphs.x - (ow - w) * 0.5f, glyphs.y - (oh - h) * 0.5f, ow, oh};
    Color oc = t.outlineColor;
    // The outline fades with the text: 0.8 under a text alpha of 0.5 draws at 0.4. The shadow uses
    // its own alpha alone.
    oc.a *= t.color.a;
    ctx.painter.DrawTexture(b->outline, {0, 0, b->outlineWidth, b->outlineHeight}, Quad::FromLocalRect(o, toPixels),
                            oc);
  }
  ctx.painter.DrawTexture(b->glyphs, all, Quad::FromLocalRect(glyphs, toPixels), t.color);
}

}  // namespace engine
