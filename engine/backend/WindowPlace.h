// SPDX-License-Identifier: MIT
#pragma once
// Whether a remembered window place is still worth using: the window must show a useful part
// of itself on one display, its title bar included, or it opens centred instead. Plain
// rectangles in screen pixels; no SDL needed.
#include <algorithm>
#include <vector>

namespace engine {

struct PlaceRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// True when one of `displays` holds at least a third of the window's area (and 200 pixels of
// its width, or all of it when narrower) with the top row of the window on that display.
inline bool PlaceShowsWindow(const PlaceRect& window, const std::vector<PlaceRect>& displays) {
  if (window.w <= 0 || window.h <= 0) return false;
  for (const PlaceRect& d : displays) {
    const long long left = std::max(window.x, d.x), right = std::min<long long>(1LL * window.x + window.w, 1LL * d.x + d.w);
    const long long top = std::max(window.y, d.y), bottom = std::min<long long>(1LL * window.y + window.h, 1LL * d.y + d.h);
    if (right <= left || bottom <= top) continue;
    const bool titleShown = window.y >= d.y && window.y < d.y + d.h;
    const long long shownWidth = right - left;
    const bool wideEnough = shownWidth >= std::min(200, window.w);
    const bool enough = 3 * (right - left) * (bottom - top) >= 1LL * window.w * window.h;
    if (titleShown && wideEnough && enough) return true;
  }
  return false;
}

}  // namespace engine
