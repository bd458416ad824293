// SPDX-License-Identifier: MIT
#pragma once
// The fixed 60 Hz tick against the wall clock: how many whole frames are due at a moment.
// Both faces of the frame loop pace by it (the desktop's blocking loop, the page's
// requestAnimationFrame callback); the game itself never reads it, each frame is 1/60 s of
// game time however late it is played. Times are seconds on any steady clock.
namespace app {

class FrameClock {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  // The next frame is due at `now` (a start, or a return from a pause the game must not
  // catch up on).
  void Restart(double now) { next_ = now; }
  // Takes the frames due at `now`, at most `cap`. A clock further behind than that (a stall,
  // a debugger, a hidden page) forgets the rest instead of racing through them.
  int Take(double now, int cap);
  // Seconds from `now` until a frame is due; 0 when one is.
  double SecondsToNext(double now) const;

 private:
  double next_ = 0.0;
};

}  // namespace app
