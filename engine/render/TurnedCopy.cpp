// SPDX-License-Identifier: MIT
#include "engine/render/TurnedCopy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Coordinates are 16.16 fixed point from here on: stepping one pixel along a row adds the same
// integer each time, so a span started anywhere on a row reaches every pixel with the value a
// span started at the row's beginning would, and a partial redraw matches the whole one.
constexpr int kShift = 16;
constexpr int64_t kOne = int64_t{1} << kShift;
constexpr int64_t kHalf = kOne / 2;

int64_t Fix(double v) { return std::llround(v * static_cast<double>(kOne)); }

// x / 255 rounded, exact for 0 <= x <= 65535 (the same steps as the vector path's).
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// 0..255 widened to 0..256, so that full strength multiplies and shifts back exactly.
inline uint32_t Widen(uint32_t v) { return v + (v >> 7); }

struct Setup {
  int64_t cs = 0, sn = 0;  // cosine and sine of the turn
  int64_t hw = 0, hh = 0;  // half the destination's size
  int64_t cx = 0, cy = 0;  // the destination's centre
  int64_t sx = 0, sy = 0;  // texels per destination pixel
  bool flipH = false, flipV = false;
  int srcW = 0, srcH = 0;
  const uint32_t* texels = nullptr;
  int pitch = 0;
  uint32_t k[4] = {};  // strength of blue, green, red and alpha, 0..256 (the mods)
};

// Where one target pixel samples the picture.
struct Tap {
  int x0, x1, y0, y1;  // the four texels: columns x0, x1 of rows y0, y1
  uint32_t fx, fy;     // weight of x1 and y1, 0..255 (of 256)
  uint32_t cover;      // how much of the pixel the picture covers, 0..256
};

// One axis of a tap: the texels either side, the far one's weight, and the cover along it
// (0..256; 0 when the pixel is beyond the picture's rim).
struct AxisTap {
  int i0 = 0, i1 = 0;
  uint32_t f = 0;
  uint32_t cover = 0;
};

// `local`: the pixel centre along the axis in the destination's own frame (about its centre).
inline AxisTap TapAlong(int64_t local, bool flip, int64_t half, int64_t scale, int size) {
  AxisTap a;
  if (flip) local = -local;
  const int64_t cover = std::min<int64_t>(half + kHalf - (local < 0 ? -local : local), kOne);
  if (cover <= 0) return a;
  a.cover = static_cast<uint32_t>(cover >> 8);
  const int64_t u = (((local + half) * scale) >> kShift) - kHalf;
  const int64_t i = u >> kShift;
  if (i < 0) {
    a.i0 = a.i1 = 0;
  } else if (i >= size - 1) {
    a.i0 = a.i1 = size - 1;
  } else {
    a.i0 = static_cast<int>(i);
    a.i1 = a.i0 + 1;
    a.f = static_cast<uint32_t>((u >> 8) & 255);
  }
  return a;
}

// The two axes combined; false when the picture does not reach the pixel.
inline bool Combine(const AxisTap& x, const AxisTap& y, Tap& t) {
  t.cover = (x.cover * y.cover) >> 8;
  if (t.cover == 0) return false;
  t.x0 = x.i0, t.x1 = x.i1, t.fx = x.f;
  t.y0 = y.i0, t.y1 = y.i1, t.fy = y.f;
  return true;
}

// `lx`, `ly`: the pixel centre in the destination's own frame (unturned, about its centre).
inline bool TapAt(const Setup& s, int64_t lx, int64_t ly, Tap& t) {
  return Combine(TapAlong(lx, s.flipH, s.hw, s.sx, s.srcW), TapAlong(ly, s.flipV, s.hh, s.sy, s.srcH), t);
}

inline uint32_t Texel(const Setup& s, int x, int y) {
  return s.texels[static_cast<ptrdiff_t>(y) * s.pitch + x];
}

// The portable blend of one pixel.
inline uint32_t BlendScalar(const Setup& s, const Tap& t, uint32_t q00, uint32_t q01, uint32_t q10, uint32_t q11,
                            uint32_t dst) {
  const uint32_t q[4] = {q00, q01, q10, q11};
  uint32_t out[4];
  for (int c = 0; c < 4; ++c) {
    const int shift = c * 8;
    uint32_t p[4];
    for (int i = 0; i < 4; ++i) {
      const uint32_t alpha = q[i] >> 24;
      p[i] = Div255(((q[i] >> shift) & 255) * (c == 3 ? 255 : alpha));
    }
    const uint32_t top = (p[0] * (256 - t.fx) + p[1] * t.fx) >> 8;
    const uint32_t bottom = (p[2] * (256 - t.fx) + p[3] * t.fx) >> 8;
    const uint32_t v = (top * (256 - t.fy) + bottom * t.fy) >> 8;
    const uint32_t strength = t.cover == 256 ? s.k[c] : (s.k[c] * t.cover) >> 8;
    out[c] = (v * strength) >> 8;
  }
  const uint32_t keep = 256 - Widen(out[3]);
  uint32_t result = 0;
  for (int c = 0; c < 4; ++c) {
    const uint32_t v = out[c] + ((((dst >> (c * 8)) & 255) * keep) >> 8);
    result |= std::min<uint32_t>(v, 255) << (c * 8);
  }
  return result;
}

#if defined(__SSE2__)
// The same steps on the four channels at once, two texels to a register (16-bit lanes).
inline uint32_t BlendVector(const Tap& t, uint32_t q00, uint32_t q01, uint32_t q10, uint32_t q11, uint32_t dst,
                            __m128i strength) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i r128 = _mm_set1_epi16(128);
  // Each texel's alpha in its colour lanes, 255 in its alpha lane.
  const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  const __m128i alphaFull = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
  // Opaque texels premultiply to themselves.
  const bool opaque = (q00 & q01 & q10 & q11) >= 0xff000000u;
  const auto premultiplied = [&](uint32_t a, uint32_t b) {
    const __m128i v = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(a)),
                                                           _mm_cvtsi32_si128(static_cast<int>(b))),
                                        zero);
    if (opaque) return v;
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xff), 0xff);
    alpha = _mm_or_si128(_mm_and_si128(alpha, colourLanes), alphaFull);
    __m128i m = _mm_add_epi16(_mm_mullo_epi16(v, alpha), r128);
    return _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);
  };
  // Weights (256 - f) for the low texel, f for the high one; the halves summed.
  const auto mix = [](__m128i pair, uint32_t f) {
    const short lo = static_cast<short>(256 - f), hi = static_cast<short>(f);
    const __m128i w = _mm_set_epi16(hi, hi, hi, hi, lo, lo, lo, lo);
    const __m128i m = _mm_mullo_epi16(pair, w);
    return _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
  };
  const __m128i top = mix(premultiplied(q00, q01), t.fx);
  const __m128i bottom = mix(premultiplied(q10, q11), t.fx);
  const __m128i v = mix(_mm_unpacklo_epi64(top, bottom), t.fy);
  __m128i k = strength;
  if (t.cover != 256) k = _mm_srli_epi16(_mm_mullo_epi16(k, _mm_set1_epi16(static_cast<short>(t.cover))), 8);
  const __m128i src = _mm_srli_epi16(_mm_mullo_epi16(v, k), 8);
  __m128i alpha = _mm_shufflelo_epi16(src, 0xff);
  alpha = _mm_add_epi16(alpha, _mm_srli_epi16(alpha, 7));
  const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), alpha);
  const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst)), zero);
  const __m128i out = _mm_add_epi16(src, _mm_srli_epi16(_mm_mullo_epi16(d, keep), 8));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, zero)));
}
#endif

// The range of t (pixel centre minus the destination's centre along a row) where
// |a + slope * t| <= limit; false when there is none.
bool Within(double a, double slope, double limit, double& lo, double& hi) {
  if (std::abs(slope) < 1e-12) {
    lo = -std::numeric_limits<double>::infinity();
    hi = std::numeric_limits<double>::infinity();
    return std::abs(a) <= limit;
  }
  const double t1 = (-limit - a) / slope, t2 = (limit - a) / slope;
  lo = std::min(t1, t2);
  hi = std::max(t1, t2);
  return true;
}

template <bool kVector>
void DrawRows(const Setup& s, uint32_t* pixels, int pitchBytes, const SDL_Rect& area) {
#if defined(__SSE2__)
  const __m128i strength = _mm_set_epi16(0, 0, 0, 0, static_cast<short>(s.k[3]), static_cast<short>(s.k[2]),
                                         static_cast<short>(s.k[1]), static_cast<short>(s.k[0]));
#endif
  const double unit = static_cast<double>(kOne);
  const double cs = static_cast<double>(s.cs) / unit, sn = static_cast<double>(s.sn) / unit;
  const double cx = static_cast<double>(s.cx) / unit;
  // A pixel more than the fade's half pixel (and rounding) beyond the picture is never reached.
  const double limitX = static_cast<double>(s.hw) / unit + 1.0, limitY = static_cast<double>(s.hh) / unit + 1.0;
  const auto blend = [&](const Tap& t, uint32_t& pixel) {
    const uint32_t q00 = Texel(s, t.x0, t.y0), q01 = Texel(s, t.x1, t.y0);
    const uint32_t q10 = Texel(s, t.x0, t.y1), q11 = Texel(s, t.x1, t.y1);
    // Four clear texels leave the pixel as it is (both paths would compute it unchanged).
    if (((q00 | q01 | q10 | q11) >> 24) == 0) return;
#if defined(__SSE2__)
    if constexpr (kVector) {
      pixel = BlendVector(t, q00, q01, q10, q11, pixel, strength);
      return;
    }
#endif
    pixel = BlendScalar(s, t, q00, q01, q10, q11, pixel);
  };
  // Unturned (or turned by a half turn) the taps of each column are worked out once; they are
  // the very values the general path steps to (its rows' terms vanish).
  const bool straight = s.sn == 0;
  static thread_local std::vector<AxisTap> columns;  // kept: no allocation per copy
  if (straight) {
    columns.resize(static_cast<size_t>(area.w));
    for (int px = area.x; px < area.x + area.w; ++px) {
      const int64_t dx = (static_cast<int64_t>(px) << kShift) + kHalf - s.cx;
      columns[static_cast<size_t>(px - area.x)] = TapAlong((dx * s.cs) >> kShift, s.flipH, s.hw, s.sx, s.srcW);
    }
  }
  for (int py = area.y; py < area.y + area.h; ++py) {
    const int64_t dy = (static_cast<int64_t>(py) << kShift) + kHalf - s.cy;
    const double dyd = static_cast<double>(dy) / unit;
    double lo1, hi1, lo2, hi2;
    if (!Within(dyd * sn, cs, limitX, lo1, hi1) || !Within(dyd * cs, -sn, limitY, lo2, hi2)) continue;
    const double lo = std::max(lo1, lo2), hi = std::min(hi1, hi2);
    if (lo > hi) continue;
    const double first = std::max(static_cast<double>(area.x), std::floor(lo + cx - 0.5) - 1);
    const double last = std::min(static_cast<double>(area.x + area.w - 1), std::ceil(hi + cx - 0.5) + 1);
    if (first > last) continue;
    const int x0 = static_cast<int>(first), x1 = static_cast<int>(last);
    const int64_t dx = (static_cast<int64_t>(x0) << kShift) + kHalf - s.cx;
    int64_t lx = (dx * s.cs + dy * s.sn) >> kShift;
    int64_t ly = (dy * s.cs - dx * s.sn) >> kShift;
    auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                            static_cast<ptrdiff_t>(py) * pitchBytes);
    if (straight) {
      // Unturned: the rows' taps do not depend on the column, nor the columns' on the row.
      const AxisTap along = TapAlong(ly, s.flipV, s.hh, s.sy, s.srcH);
      if (along.cover == 0) continue;
      for (int px = x0; px <= x1; ++px) {
        Tap t;
        if (Combine(columns[static_cast<size_t>(px - area.x)], along, t)) blend(t, row[px]);
      }
      continue;
    }
    for (int px = x0; px <= x1; ++px, lx += s.cs, ly -= s.sn) {
      Tap t;
      if (TapAt(s, lx, ly, t)) blend(t, row[px]);
    }
  }
}

}  // namespace

SDL_Rect TurnedCopyBounds(const TurnedCopy& c) {
  const double rad = c.angle * 3.14159265358979323846 / 180.0;
  const double cs = std::abs(std::cos(rad)), sn = std::abs(std::sin(rad));
  const double hw = c.w * 0.5, hh = c.h * 0.5;
  const double cx = c.x + hw, cy = c.y + hh;
  const double ex = hw * cs + hh * sn + 1.0, ey = hw * sn + hh * cs + 1.0;
  const int x0 = static_cast<int>(std::floor(cx - ex)) - 1, y0 = static_cast<int>(std::floor(cy - ey)) - 1;
  const int x1 = static_cast<int>(std::ceil(cx + ex)) + 1, y1 = static_cast<int>(std::ceil(cy + ey)) + 1;
  return {x0, y0, x1 - x0, y1 - y0};
}

void DrawTurnedCopy(const TurnedCopy& c, uint32_t* pixels, int pitchBytes, const SDL_Rect& limit, bool vector) {
  if (!c.texels || c.srcW <= 0 || c.srcH <= 0 || !(c.w > 0) || !(c.h > 0) || c.a == 0) return;
  if (!std::isfinite(c.angle) || c.w > 1e6f || c.h > 1e6f) return;
  SDL_Rect area;
  const SDL_Rect bounds = TurnedCopyBounds(c);
  if (SDL_IntersectRect(&bounds, &limit, &area) != SDL_TRUE) return;

  Setup s;
  const double rad = c.angle * 3.14159265358979323846 / 180.0;
  s.cs = Fix(std::cos(rad));
  s.sn = Fix(std::sin(rad));
  s.hw = Fix(c.w * 0.5);
  s.hh = Fix(c.h * 0.5);
  s.cx = (static_cast<int64_t>(c.x) << kShift) + s.hw;
  s.cy = (static_cast<int64_t>(c.y) << kShift) + s.hh;
  s.sx = Fix(static_cast<double>(c.srcW) / c.w);
  s.sy = Fix(static_cast<double>(c.srcH) / c.h);
  s.flipH = c.flipH;
  s.flipV = c.flipV;
  s.srcW = c.srcW;
  s.srcH = c.srcH;
  s.texels = c.texels;
  s.pitch = c.pitch;
  // Premultiplied: the colour mods are scaled by the alpha mod too.
  s.k[0] = Widen(Div255(c.b * uint32_t{c.a}));
  s.k[1] = Widen(Div255(c.g * uint32_t{c.a}));
  s.k[2] = Widen(Div255(c.r * uint32_t{c.a}));
  s.k[3] = Widen(c.a);
#if defined(__SSE2__)
  if (vector) {
    DrawRows<true>(s, pixels, pitchBytes, area);
    return;
  }
#else
  (void)vector;
#endif
  DrawRows<false>(s, pixels, pitchBytes, area);
}

}  // namespace engine
