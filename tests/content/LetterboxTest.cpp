// SPDX-License-Identifier: MIT
// A landscape window shows the glade blurred beside the game view instead of black bars.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "tests/content/ContentFixture.h"

namespace contenttest {
namespace {

struct Rgb {
  int r, g, b;
};
Rgb At(const std::vector<uint32_t>& pixels, int width, int x, int y) {
  const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
}

TEST_F(ContentTest, TheSideBarsOfALandscapeWindowShowTheBlurredGlade) {
  OpenGameScene(3);
  Step(60);
  constexpr int kW = 1280, kH = 720;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(engine().render().RenderOffscreen(kW, kH, pixels));
  // The view is 405 pixels wide in the middle; the bars are the rest.
  int dark = 0, samples = 0, steepest = 0;
  for (int side = 0; side < 2; ++side)
    for (int y = 10; y < kH - 10; y += 7)
      for (int x = 10; x < 420; x += 9) {
        const int px = side == 0 ? x : kW - 1 - x;
        const Rgb c = At(pixels, kW, px, y);
        ++samples;
        if (c.r + c.g + c.b < 60) ++dark;
        // A blur has no edges: the next pixel along is nearly the same colour.
        const Rgb n = At(pixels, kW, px + (side == 0 ? 1 : -1), y + 1);
        steepest = std::max({steepest, std::abs(c.r - n.r), std::abs(c.g - n.g), std::abs(c.b - n.b)});
      }
  EXPECT_EQ(dark, 0) << "of " << samples << " samples in the bars";
  EXPECT_LE(steepest, 12);
  EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace contenttest
