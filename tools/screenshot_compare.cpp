// SPDX-License-Identifier: MIT
// screenshot_compare: says whether two screenshots of the game show the same picture, and that
// the first is not blank. Used on the installed game's screenshot against one taken from the
// build folder: a library missing at run time shows as missing art or text.
//
//   screenshot_compare EXPECTED.png ACTUAL.png
//
// Exit status 0 when both are PNGs of one size, the expected one shows a picture (many colours,
// not one flat fill) and at most a thousandth of the pixels differ by more than a few levels
// (the libraries of another system may round a little differently); 1 otherwise, with what
// differs on stderr; 2 for a wrong command line.
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>

namespace {

constexpr int kLevelTolerance = 8;             // per channel, out of 255
constexpr double kDifferingShare = 0.001;      // of all pixels
constexpr size_t kMinColours = 64;             // a blank or flat screen has a handful
constexpr double kMaxCommonColourShare = 0.9;  // one colour covering nine tenths: nothing drawn

struct Picture {
  cairo_surface_t* surface = nullptr;
  int width = 0;
  int height = 0;
  ~Picture() {
    if (surface) cairo_surface_destroy(surface);
  }
  uint32_t At(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
};

bool Load(const char* path, Picture& out) {
  out.surface = cairo_image_surface_create_from_png(path);
  if (cairo_surface_status(out.surface) != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "screenshot_compare: %s: %s\n", path,
                 cairo_status_to_string(cairo_surface_status(out.surface)));
    return false;
  }
  // The data is read as 32-bit pixels below: bring any format to ARGB32.
  if (cairo_image_surface_get_format(out.surface) != CAIRO_FORMAT_ARGB32 &&
      cairo_image_surface_get_format(out.surface) != CAIRO_FORMAT_RGB24) {
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(out.surface),
                                                       cairo_image_surface_get_height(out.surface));
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, out.surface, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(out.surface);
    out.surface = copy;
  }
  cairo_surface_flush(out.surface);
  out.width = cairo_image_surface_get_width(out.surface);
  out.height = cairo_image_surface_get_height(out.surface);
  return true;
}

int ChannelDifference(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 32; shift += 8)
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
  return most;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("Usage: screenshot_compare EXPECTED.png ACTUAL.png\n", stderr);
    return 2;
  }
  Picture expected, actual;
  if (!Load(argv[1], expected) || !Load(argv[2], actual)) return 1;
  if (expected.width != actual.width || expected.height != actual.height) {
    std::fprintf(stderr, "screenshot_compare: %dx%d against %dx%d\n", expected.width, expected.height, actual.width,
                 actual.height);
    return 1;
  }
  std::unordered_map<uint32_t, size_t> colours;
  size_t differing = 0;
  int worst = 0;
  for (int y = 0; y < expected.height; ++y) {
    for (int x = 0; x < expected.width; ++x) {
      const uint32_t e = expected.At(x, y);
      ++colours[e];
      const int d = ChannelDifference(e, actual.At(x, y));
      worst = std::max(worst, d);
      if (d > kLevelTolerance) ++differing;
    }
  }
  const double pixels = static_cast<double>(expected.width) * expected.height;
  size_t common = 0;
  for (const auto& [colour, count] : colours) common = std::max(common, count);
  std::printf("screenshot_compare: %zu colours, the commonest on %.1f %% of the picture; %zu pixels differ "
              "(largest difference %d)\n",
              colours.size(), 100.0 * common / pixels, differing, worst);
  if (colours.size() < kMinColours || common > kMaxCommonColourShare * pixels) {
    std::fprintf(stderr, "screenshot_compare: %s is blank\n", argv[1]);
    return 1;
  }
  if (differing > kDifferingShare * pixels) {
    std::fprintf(stderr, "screenshot_compare: %s and %s differ in %zu pixels\n", argv[1], argv[2], differing);
    return 1;
  }
  return 0;
}
