// SPDX-License-Identifier: MIT
// A remembered window place is used only when the window shows enough of itself on a display.
#include <gtest/gtest.h>

#include "engine/backend/WindowPlace.h"

namespace {

using engine::PlaceRect;

TEST(WindowPlace, UsedOnlyWhenAUsefulPartAndTheTitleBarAreOnADisplay) {
  const std::vector<PlaceRect> twoScreens = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const struct {
    PlaceRect window;
    bool used;
  } cases[] = {
      {{100, 100, 540, 960}, true},
      {{1800, 50, 540, 960}, true},     // across the two screens: most of it on the second
      {{1900, 1070, 540, 960}, false},  // its top-left corner on a screen, the rest below them
      {{3190, 10, 540, 960}, false},    // ten pixels of it on the right screen
      {{-500, 10, 540, 960}, false},    // off the left edge: forty pixels left
      {{100, -900, 540, 960}, false},   // the title bar above every screen
      {{5000, 5000, 540, 960}, false},  // a screen that has gone
      {{100, 100, 0, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::PlaceShowsWindow(c.window, twoScreens), c.used)
        << c.window.x << "," << c.window.y << " " << c.window.w << "x" << c.window.h;
  }
  EXPECT_FALSE(engine::PlaceShowsWindow({0, 0, 540, 960}, {}));
}

}  // namespace
