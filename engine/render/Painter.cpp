// SPDX-License-Identifier: MIT
#include "engine/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Uint8 Channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

Quad Quad::FromLocalRect(const Rect& r, const Affine2D& m) {
  return {m.Apply({r.x, r.y + r.h}), m.Apply({r.x + r.w, r.y + r.h}), m.Apply({r.x, r.y})};
}

void Painter::SetClip(const Rect& bounds) {
  // The unrounded bounds stay here for the skip test in DrawTexture, while the list gets whole
  // pixels.
  clip_ = bounds;
  SDL_Rect r{static_cast<int>(std::lround(bounds.x)), static_cast<int>(std::lround(bounds.y)),
             static_cast<int>(std::lround(bounds.w)), static_cast<int>(std::lround(bounds.h))};
  list_.SetClip(&r);
}

void Painter::ClearClip() {
  clip_ = {-1e9f, -1e9f, 2e9f, 2e9f};
  list_.SetClip(nullptr);
}

void Painter::Clear(Color c) { list_.AddClear(Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)); }

void Painter::FillRect(const Rect& rect, Color c) {
  // An opaque colour overwrites the target, so blending is needed only below full alpha.
  list_.AddFill({rect.x, rect.y, rect.w, rect.h}, c.a >= 1.f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, Channel(c.r),
                Channel(c.g), Channel(c.b), Channel(c.a));
  ++drawCalls_;
}

void Painter::DrawTexture(SDL_Texture* texture, const SDL_Rect& src, const Quad& q, Color tint) {
  if (!texture || tint.a <= 0.f || src.w <= 0 || src.h <= 0) return;
  const Vec2 across = q.topRight - q.topLeft, down = q.bottomLeft - q.topLeft;
  if (across.Magnitude() < 0.25f || down.Magnitude() < 0.25f) return;
  // Skip what lies wholly outside the clip.
  const Vec2 br = q.bottomRight();
  const float minX = std::min({q.topLeft.x, q.topRight.x, q.bottomLeft.x, br.x});
  const float maxX = std::max({q.topLeft.x, q.topRight.x, q.bottomLeft.x, br.x});
  const float minY = std::min({q.topLeft.y, q.topRight.y, q.bottomLeft.y, br.y});
  const float maxY = std::max({q.topLeft.y, q.topRight.y, q.bottomLeft.y, br.y});
  if (maxX < clip_.x || minX > clip_.x + clip_.w || maxY < clip_.y || minY > clip_.y + clip_.h) return;

  // SDL turns clockwise on screen; the angle is that of the top edge. When the left edge does
  // not run 90 degrees clockwise from it, the picture is mirrored vertically.
  double angle = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979;
  const bool mirrored = across.x * down.y - across.y * down.x < 0;
  int flip = mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
  if (std::abs(angle) < (window_ ? 0.5 : 0.01)) angle = 0;
  if (std::abs(std::abs(angle) - 180.0) < 0.01) {
    // Half a turn is a pair of mirrors, which SDL draws without resampling.
    angle = 0;
    flip = mirrored ? SDL_FLIP_HORIZONTAL : (SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
  }
  float w = across.Magnitude(), h = down.Magnitude();
  if (angle != 0) {
    // A turned picture keeps to a grid in its turn and its size that moves its rim by a
    // quarter of a pixel at most: a slow sway then moves it every few frames, not a tenth of a
    // pixel every frame (each move redraws all of it), and no player sees a quarter-pixel
    // step. The size steps by half a pixel, a quarter at each edge about the centre; the turn
    // by a quarter pixel at a rim rounded up to 64 pixels, so a picture growing a little keeps
    // its grid of angles.
    constexpr float kSizeStep = 0.5f;
    constexpr double kRimStep = 0.25, kRimGrid = 64;
    w = std::round(w / kSizeStep) * kSizeStep;
    h = std::round(h / kSizeStep) * kSizeStep;
    const double rim = std::ceil(0.5 * std::hypot(static_cast<double>(w), static_cast<double>(h)) / kRimGrid) * kRimGrid;
    const double step = kRimStep / rim * 180.0 / 3.14159265358979;
    angle = std::round(angle / step) * step;
  }
  const Vec2 centre = q.topLeft + (across + down) * 0.5f;
  SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
  if (angle == 0 && std::abs(w - static_cast<float>(src.w)) <= 1.f && std::abs(h - static_cast<float>(src.h)) <= 1.f) {
    // Within a pixel of the texture's own size: copy texel for pixel, on the pixel grid, instead
    // of resampling (sharper, and far cheaper on the software renderer).
    dst = {std::round(centre.x - static_cast<float>(src.w) * 0.5f),
           std::round(centre.y - static_cast<float>(src.h) * 0.5f), static_cast<float>(src.w),
           static_cast<float>(src.h)};
  }
  list_.AddTexture(texture, src, dst, angle, static_cast<uint8_t>(flip), Channel(tint.r), Channel(tint.g),
                   Channel(tint.b), Channel(tint.a));
  ++drawCalls_;
}

void Painter::FillConvex(std::span<const Vec2> points, Color c) {
  if (points.size() < 3 || c.a <= 0.f) return;
  const size_t n = points.size();
  xy_.resize(n * 2);
  colors_.resize(n * 4);
  for (size_t i = 0; i < n; ++i) {
    xy_[i * 2] = points[i].x;
    xy_[i * 2 + 1] = points[i].y;
    colors_[i * 4] = Channel(c.r);
    colors_[i * 4 + 1] = Channel(c.g);
    colors_[i * 4 + 2] = Channel(c.b);
    colors_[i * 4 + 3] = Channel(c.a);
  }
  indices_.clear();
  // A fan around point 0, valid because the polygon is convex: five points give (0,1,2), (0,2,3),
  // (0,3,4).
  for (size_t i = 1; i + 1 < n; ++i) {
    indices_.push_back(0);
    indices_.push_back(static_cast<int>(i));
    indices_.push_back(static_cast<int>(i + 1));
  }
  list_.AddShape(xy_.data(), colors_.data(), static_cast<int>(n), indices_.data(), static_cast<int>(indices_.size()));
  ++drawCalls_;
}

std::vector<Vec2> RoundedRectOutline(const Rect& r, float radius, int segments) {
  // The rectangle must not have negative sides, or the clamp's upper bound falls below its lower
  // one. A 10 by 4 rectangle limits the radius to 2.
  radius = std::clamp(radius, 0.f, std::min(r.w, r.h) * 0.5f);
  if (radius <= 0.f) return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
  std::vector<Vec2> out;
  out.reserve(static_cast<size_t>(4 * (segments + 1)));
  // Corner centres counter-clockwise from bottom-right, each sweeping a quarter turn.
  const Vec2 centres[4] = {{r.x + r.w - radius, r.y + radius},
                           {r.x + r.w - radius, r.y + r.h - radius},
                           {r.x + radius, r.y + r.h - radius},
                           {r.x + radius, r.y + radius}};
  for (int c = 0; c < 4; ++c) {
    float start = -90.f + 90.f * static_cast<float>(c);
    // Both ends of each arc are included, so 6 segments give 7 points a corner, 28 in all;
    // segments is a divisor and must be at least 1.
    for (int i = 0; i <= segments; ++i) {
      float a = (start + 90.f * static_cast<float>(i) / static_cast<float>(segments)) * kDeg2Rad;
      out.push_back({centres[c].x + radius * std::cos(a), centres[c].y + radius * std::sin(a)});
    }
  }
  return out;
}

std::vector<Vec2> ClipConvex(std::span<const Vec2> pts, int axis, float limit, bool keepBelow) {
  std::vector<Vec2> out;
  const size_t n = pts.size();
  auto value = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
  auto inside = [&](Vec2 p) { return keepBelow ? value(p) <= limit : value(p) >= limit; };
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = pts[i], b = pts[(i + 1) % n];
    bool ina = inside(a), inb = inside(b);
    if (ina) out.push_back(a);
    if (ina != inb) {
      // The ends lie on different sides, so their values differ and the divisor is not zero. From
      // 2 to 10 with limit 4, t is 0.25. A corner exactly on the limit counts as inside and can
      // appear twice.
      float t = (limit - value(a)) / (value(b) - value(a));
      out.push_back(a + (b - a) * t);
    }
  }
  return out;
}

}  // namespace engine
