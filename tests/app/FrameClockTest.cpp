// SPDX-License-Identifier: MIT
// The 60 Hz pacing both faces of the frame loop share: frames due at refreshes that come on
// time, a little early or late, and after a stall the game must not race through.
#include "app/FrameClock.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace {

constexpr double kFrame = app::FrameClock::kFrameSeconds;

TEST(FrameClockTest, PlaysOneFrameAtEachRefreshOfAJitteryDisplay) {
  app::FrameClock clock;
  clock.Restart(10.0);
  // Refreshes every 1/60 s, each up to a tenth of a frame early or late: never 0 then 2.
  const double jitter[] = {0.0, -0.1, 0.1, -0.08, 0.05, 0.0, 0.1, -0.1};
  int played = 0;
  for (int i = 0; i < 8; ++i) {
    const int due = clock.Take(10.0 + (i + jitter[i]) * kFrame, 4);
    EXPECT_EQ(due, 1) << "refresh " << i;
    played += due;
  }
  EXPECT_EQ(played, 8);
}

TEST(FrameClockTest, CountsFramesByTheClockNotByTheCalls) {
  struct Case {
    double at;  // frames since the start
    int due;
  };
  // A 120 Hz display calls twice a frame; a 30 Hz one once every two.
  const Case fast[] = {{0, 1}, {0.5, 0}, {1, 1}, {1.5, 0}, {2, 1}};
  const Case slow[] = {{0, 1}, {2, 2}, {4, 2}, {6, 2}};
  for (const auto& cases : {std::vector<Case>(std::begin(fast), std::end(fast)),
                            std::vector<Case>(std::begin(slow), std::end(slow))}) {
    app::FrameClock clock;
    clock.Restart(0.0);
    for (const Case& c : cases) EXPECT_EQ(clock.Take(c.at * kFrame, 4), c.due) << "at frame " << c.at;
  }
}

TEST(FrameClockTest, AStallPlaysTheCapAndLetsTheRestGo) {
  app::FrameClock clock;
  clock.Restart(0.0);
  EXPECT_EQ(clock.Take(0.0, 4), 1);
  EXPECT_EQ(clock.Take(2.0, 4), 4);  // two seconds late: four frames, not 120
  EXPECT_EQ(clock.Take(2.0 + 0.5 * kFrame, 4), 0);
  EXPECT_EQ(clock.Take(2.0 + kFrame, 4), 1);  // and on time from there
  EXPECT_GT(clock.SecondsToNext(2.0 + kFrame), 0.5 * kFrame);
  EXPECT_EQ(clock.SecondsToNext(3.0), 0.0);
}

}  // namespace
