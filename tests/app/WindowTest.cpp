// SPDX-License-Identifier: MIT
// The window backend against the headless one: the same screen after the same number of frames
// gives the same picture. Needs an X server; runs under xvfb-run when it is installed.
#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/AppRun.h"

namespace apptest {
namespace {

struct Difference {
  double meanPerChannel = 0;  // mean absolute difference of R, G, B (0-255)
  double farShare = 0;        // share of pixels off by more than 64 in some channel
};

// Both pictures must have the same size; otherwise `ok` is false.
bool Compare(const std::string& a, const std::string& b, Difference& d) {
  cairo_surface_t* pa = cairo_image_surface_create_from_png(a.c_str());
  cairo_surface_t* pb = cairo_image_surface_create_from_png(b.c_str());
  const int w = cairo_image_surface_get_width(pa), h = cairo_image_surface_get_height(pa);
  bool ok = cairo_surface_status(pa) == CAIRO_STATUS_SUCCESS && cairo_surface_status(pb) == CAIRO_STATUS_SUCCESS &&
            w == cairo_image_surface_get_width(pb) && h == cairo_image_surface_get_height(pb) && w > 0 && h > 0;
  if (ok) {
    const unsigned char* da = cairo_image_surface_get_data(pa);
    const unsigned char* db = cairo_image_surface_get_data(pb);
    const int sa = cairo_image_surface_get_stride(pa), sb = cairo_image_surface_get_stride(pb);
    long long sum = 0, far = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
          const int diff = std::abs(da[y * sa + x * 4 + c] - db[y * sb + x * 4 + c]);
          sum += diff;
          worst = std::max(worst, diff);
        }
        if (worst > 64) ++far;
      }
    d.meanPerChannel = static_cast<double>(sum) / (3.0 * w * h);
    d.farShare = static_cast<double>(far) / (static_cast<double>(w) * h);
  }
  cairo_surface_destroy(pa);
  cairo_surface_destroy(pb);
  return ok;
}

TEST(WindowTest, TheWindowShowsWhatTheHeadlessRunShows) {
  const std::optional<std::string> xvfb = FindOnPath("xvfb-run");
  if (!xvfb) GTEST_SKIP() << "xvfb-run is not installed";

  // The game screen, the home screen with its menu up, and the level map once it has loaded.
  const std::vector<std::vector<std::string>> runs = {{"--level", "3", "--frames", "90"},
                                                      {"--scene", "HomeScene", "--frames", "140"},
                                                      {"--scene", "LevelSelect", "--frames", "150"}};
  for (const std::vector<std::string>& run : runs) {
    SCOPED_TRACE(run[1]);
    testing_support::TempDir dir;
    const std::string window = dir.File("win.png"), headless = dir.File("head.png");
    std::vector<std::string> args = {"-a", TOVELIN_BINARY};
    args.insert(args.end(), run.begin(), run.end());
    args.insert(args.end(), {"--screenshot", window, "--data-dir", dir.File("window-data")});
    // The window backend: no dummy video driver. A sanitized build checks for leaks here as in
    // the headless runs (the window system's own caches are allowed for in the program).
    AppResult w = RunProgram(*xvfb, args, {{"SDL_VIDEODRIVER", std::nullopt}, {"ASAN_OPTIONS", "detect_leaks=1"}}, 60);
    ASSERT_FALSE(w.timedOut);
    ASSERT_EQ(w.exitCode, 0) << w.err;

    std::vector<std::string> headlessArgs = {"--headless"};
    headlessArgs.insert(headlessArgs.end(), run.begin(), run.end());
    headlessArgs.insert(headlessArgs.end(), {"--screenshot", headless, "--data-dir", dir.File("headless-data")});
    AppResult h = RunApp(headlessArgs);
    ASSERT_EQ(h.exitCode, 0) << h.err;

    // Both are software-rendered at exit; art the window has drawn for a while is rasterised at
    // its exact size there, so edges differ a little from the headless run's resampled art.
    Difference d;
    ASSERT_TRUE(Compare(window, headless, d)) << "unreadable or differently sized pictures";
    EXPECT_LT(d.meanPerChannel, 6.0);
    EXPECT_LT(d.farShare, 0.05);
  }
}

// Each choice of renderer says in one line which renderer draws and why. On a machine whose
// OpenGL runs on the CPU (as under a virtual X server), "auto" draws in software.
TEST(WindowTest, TheRendererChoiceIsLoggedWithItsReason) {
  const std::optional<std::string> xvfb = FindOnPath("xvfb-run");
  if (!xvfb) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* choice;
    const char* says;
  };
  const Case cases[] = {
      {"software", "Renderer: software (software): asked for on the command line"},
      {"accelerated", "asked for on the command line"},
      {"auto", "Renderer: "},
  };
  for (const Case& c : cases) {
    testing_support::TempDir dir;
    AppResult r = RunProgram(
        *xvfb,
        {"-a", TOVELIN_BINARY, "--level", "1", "--frames", "5", "--renderer", c.choice, "--data-dir", dir.File("data")},
        {{"SDL_VIDEODRIVER", std::nullopt}, {"ASAN_OPTIONS", "detect_leaks=0"}}, 90);
    ASSERT_FALSE(r.timedOut) << c.choice;
    EXPECT_EQ(r.exitCode, 0) << c.choice << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.choice << ": " << r.err;
    int lines = 0;
    for (size_t at = r.err.find("Renderer: "); at != std::string::npos; at = r.err.find("Renderer: ", at + 1)) ++lines;
    EXPECT_EQ(lines, 1) << c.choice;
    if (std::string(c.choice) == "auto" && r.err.find("llvmpipe") != std::string::npos) {
      EXPECT_NE(r.err.find("Renderer: software"), std::string::npos) << r.err;
    }
  }
}

}  // namespace
}  // namespace apptest
