// SPDX-License-Identifier: MIT
#pragma once
// Small value types in world units (positions, scales) and colours (0..1 floats).
#include <cmath>

namespace engine {

// Small values for points, colours, rectangles and 2D affine maps; vectors and colours compare by
// exact float equality. Affine2D ties them together: TRS builds a matrix from an offset, an angle
// and a scale, operator* chains one matrix onto another, and Apply or ApplyBounds carries points
// and rectangles through the result. Inverse undoes the mapping.
struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  constexpr Vec2 xy() const { return {x, y}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // 0xRRGGBB with full alpha.
  static constexpr Color Hex(unsigned rgb, float alpha = 1) {
    // Bits above the low 24 are masked off. 0xff8000 gives r = 1, g = 128/255 (about 0.5), b = 0.
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, alpha};
  }
};

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // Edges count as inside, so a point on the border shared by two touching rectangles is in both.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
};

// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty). z is carried separately.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The axis-aligned rectangle holding the image of `r`.
  Rect ApplyBounds(const Rect& r) const {
    // A turn or a negative scale can make any corner the extreme one, so all four are mapped.
    const Vec2 c4[4] = {Apply({r.x, r.y}), Apply({r.x + r.w, r.y}), Apply({r.x, r.y + r.h}),
                        Apply({r.x + r.w, r.y + r.h})};
    float x0 = c4[0].x, x1 = c4[0].x, y0 = c4[0].y, y1 = c4[0].y;
    for (const Vec2& p : c4) {
      x0 = p.x < x0 ? p.x : x0;
      x1 = p.x > x1 ? p.x : x1;
      y0 = p.y < y0 ? p.y : y0;
      y1 = p.y > y1 ? p.y : y1;
    }
    return {x0, y0, x1 - x0, y1 - y0};
  }
  Affine2D operator*(const Affine2D& o) const {  // this after o
    // The offset of `o` goes through this matrix too: scale 2 with tx 10, after o.tx 3, gives 2 *
    // 3 + 10 = 16.
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2D Inverse() const {
    float det = a * d - b * c;
    // A scale of 0 on an axis flattens the plane and cannot be undone; the identity is returned
    // instead of dividing by zero.
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The offset is undone in the inverted axes: scale 2 with tx 10 becomes scale 0.5 with tx -5,
    // taking 16 back to 3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  static Affine2D TRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * 3.14159265358979f / 180.f;
    // Most objects are not turned: the same numbers (a signed zero included) without the trig.
    float cs = 1.f, sn = r;
    if (r != 0.f) cs = std::cos(r), sn = std::sin(r);
    // Scale first, then turn, then move: 90 degrees with scale (2, 1) takes (1, 0) to about (0, 2)
    // before the offset.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
};

constexpr float kDeg2Rad = 3.14159265358979f / 180.f;
constexpr float kRad2Deg = 57.29578f;

}  // namespace engine
