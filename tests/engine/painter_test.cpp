// SPDX-License-Identifier: MIT
// What the painter records for a turned picture: its turn and size keep to a grid a quarter of
// a pixel fine at the rim, the same for the window and an offscreen render.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"

using namespace engine;

namespace {

// A picture `w` x `h` pixels centred at (100, 80), turned `degrees` clockwise.
Quad Turned(float w, float h, float degrees) {
  const float a = degrees * 3.14159265f / 180.f;
  const Vec2 across{std::cos(a) * w, std::sin(a) * w}, down{-std::sin(a) * h, std::cos(a) * h};
  const Vec2 topLeft = Vec2{100, 80} - (across + down) * 0.5f;
  return {topLeft, topLeft + across, topLeft + down};
}

DrawList Record(SDL_Texture* texture, const Quad& q, bool window) {
  DrawList list;
  list.Begin(200, 160);
  Painter painter(list, window);
  painter.DrawTexture(texture, {0, 0, 64, 32}, q, Color::White());
  return list;
}

TEST(PainterTest, ATurnedPictureMovesOnlyWhenItsRimMovesAQuarterPixel) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 200, 160, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  ASSERT_NE(renderer, nullptr);
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 64, 32);
  ASSERT_NE(texture, nullptr);
  // The rim of a 120 x 60 picture lies 67 pixels from its centre: a quarter pixel there is
  // about a fifth of a degree.
  struct Case {
    const char* name;
    Quad before, after;
    bool same;
  };
  const Case cases[] = {
      {"a hundredth of a degree", Turned(120, 60, 2.f), Turned(120, 60, 2.01f), true},
      {"a tenth of a pixel wider", Turned(120, 60, 2.f), Turned(120.1f, 60, 2.f), true},
      {"a slow sway and swell together", Turned(120, 60, 2.f), Turned(120.05f, 60.03f, 2.02f), true},
      {"half a degree", Turned(120, 60, 2.f), Turned(120, 60, 2.5f), false},
      {"a pixel wider", Turned(120, 60, 2.f), Turned(121, 60, 2.f), false},
      {"the other way", Turned(120, 60, 2.f), Turned(120, 60, -2.f), false},
  };
  for (const Case& c : cases) {
    for (const bool window : {false, true}) {
      const DrawList a = Record(texture, c.before, window), b = Record(texture, c.after, window);
      ASSERT_EQ(a.commands().size(), 1u) << c.name;
      EXPECT_EQ(CompareFrames(a, b).nothing, c.same) << c.name << (window ? " (window)" : " (offscreen)");
      // Whatever it keeps to, the picture stays within a quarter pixel of where it was asked.
      const DrawCommand& d = b.commands()[0];
      const Vec2 across = c.after.topRight - c.after.topLeft;
      const double asked = std::atan2(across.y, across.x) * 180.0 / 3.14159265358979;
      const double rim = 0.5 * std::hypot(d.dst.w, d.dst.h);
      EXPECT_LE(std::abs(d.angle - asked) * 3.14159265358979 / 180.0 * rim, 0.25 + 1e-6) << c.name;
      EXPECT_LE(std::abs(d.dst.w - across.Magnitude()), 0.25f + 1e-4f) << c.name;
    }
    // The window and an offscreen render record the same turned picture.
    EXPECT_FALSE(CompareFrames(Record(texture, c.after, false), Record(texture, c.after, true)).whole) << c.name;
    EXPECT_TRUE(CompareFrames(Record(texture, c.after, false), Record(texture, c.after, true)).nothing) << c.name;
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}

}  // namespace
