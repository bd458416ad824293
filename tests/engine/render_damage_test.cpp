// Redrawing only what changed: the damage between two frames' draw lists.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/DrawList.h"

using namespace engine;

namespace {

bool Contains(const std::vector<SDL_Rect>& rects, SDL_Rect want) {
  for (const SDL_Rect& r : rects) {
    SDL_Rect both;
    if (SDL_IntersectRect(&r, &want, &both) && both.w == want.w && both.h == want.h) return true;
  }
  return false;
}

struct Fill {
  float x, y, w, h;
  uint8_t shade;
};

DrawList ListOf(std::initializer_list<Fill> fills, int width = 100, int height = 100) {
  DrawList list;
  list.Begin(width, height);
  list.AddClear(0, 0, 0, 255);
  for (const Fill& f : fills) list.AddFill({f.x, f.y, f.w, f.h}, SDL_BLENDMODE_BLEND, f.shade, f.shade, f.shade, 128);
  return list;
}

TEST(FrameDamageTest, NamesWhatDiffersAndNothingElse) {
  struct Case {
    const char* name;
    DrawList before, after;
    bool nothing, whole;
    std::vector<SDL_Rect> mustCover;  // with the pixels that changed, nothing wider than needed
    long long maxArea;
  };
  const Case cases[] = {
      {"same frame",
       ListOf({{10, 10, 5, 5, 1}, {50, 50, 5, 5, 2}}),
       ListOf({{10, 10, 5, 5, 1}, {50, 50, 5, 5, 2}}),
       true,
       false,
       {},
       0},
      {"minus zero draws where zero does",
       ListOf({{0.f, 10, 5, 5, 1}}),
       ListOf({{-0.f, 10, 5, 5, 1}}),
       true,
       false,
       {},
       0},
      {"one moved: old and new place",
       ListOf({{10, 10, 5, 5, 1}, {70, 70, 5, 5, 2}}),
       ListOf({{10, 10, 5, 5, 1}, {80, 70, 5, 5, 2}}),
       false,
       false,
       {{70, 70, 15, 5}},
       30 * 15},
      {"one gone",
       ListOf({{10, 10, 5, 5, 1}, {70, 70, 5, 5, 2}}),
       ListOf({{10, 10, 5, 5, 1}}),
       false,
       false,
       {{70, 70, 5, 5}},
       10 * 10},
      {"one recoloured",
       ListOf({{10, 10, 5, 5, 1}}),
       ListOf({{10, 10, 5, 5, 9}}),
       false,
       false,
       {{10, 10, 5, 5}},
       10 * 10},
      {"two overlapping swap order",
       ListOf({{10, 10, 20, 20, 1}, {20, 20, 20, 20, 2}, {80, 80, 5, 5, 3}}),
       ListOf({{20, 20, 20, 20, 2}, {10, 10, 20, 20, 1}, {80, 80, 5, 5, 3}}),
       false,
       false,
       {{20, 20, 10, 10}},
       40 * 40},
      {"target resized", ListOf({{10, 10, 5, 5, 1}}), ListOf({{10, 10, 5, 5, 1}}, 100, 120), false, true, {}, 0},
      {"most of it changed", ListOf({{0, 0, 90, 90, 1}}), ListOf({{0, 0, 90, 90, 2}}), false, true, {}, 0},
  };
  for (const Case& c : cases) {
    const FrameDamage d = CompareFrames(c.before, c.after);
    EXPECT_EQ(d.nothing, c.nothing) << c.name;
    EXPECT_EQ(d.whole, c.whole) << c.name;
    for (const SDL_Rect& r : c.mustCover) EXPECT_TRUE(Contains(d.rects, r)) << c.name;
    long long area = 0;
    for (const SDL_Rect& r : d.rects) area += static_cast<long long>(r.w) * r.h;
    if (!c.nothing && !c.whole) { EXPECT_LE(area, c.maxArea) << c.name; }
  }
}

}  // namespace
