// SPDX-License-Identifier: MIT
#include "app/FrameClock.h"

#include <cmath>

namespace app {
namespace {

// A frame a quarter of a frame early counts as due: display refreshes jitter around their
// period, and a strict clock would play none on one refresh and two on the next.
constexpr double kEarly = 0.25 * FrameClock::kFrameSeconds;

}  // namespace

int FrameClock::Take(double now, int cap) {
  if (now + kEarly < next_) return 0;
  const int due = static_cast<int>(std::floor((now + kEarly - next_) / kFrameSeconds)) + 1;
  if (due > cap) {
    next_ = now + kFrameSeconds;
    return cap;
  }
  next_ += due * kFrameSeconds;
  return due;
}

double FrameClock::SecondsToNext(double now) const { return next_ - kEarly > now ? next_ - kEarly - now : 0.0; }

}  // namespace app
