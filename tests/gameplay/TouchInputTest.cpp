// SPDX-License-Identifier: MIT
// Fingers on a phone: the touch walk that aims, fires and skips the opening when no pointer
// button is in play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/gameplay/GameScreenFixture.h"

namespace gameplaytest {
namespace {

using engine::TouchPhase;

const engine::Vec3 kInside = kLoaded + engine::Vec3{0.5f, 3, 0};
const engine::Vec3 kInsideToo = kLoaded + engine::Vec3{-0.5f, 2.5f, 0};
const engine::Vec3 kOutside{2.5f, -4.5f, 0};  // below the aiming area, away from the swap area

struct FingerEvent {
  int finger;
  TouchPhase phase;
  engine::Vec3 at;
};
using Fingers = std::vector<FingerEvent>;

class TouchInputTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    WriteLevel(1, true, {". 1 1 2 2 1 1 2 2 1 1"});
  }
  // Queues the frame's finger events and steps once.
  void Play(const Fingers& frame) {
    for (const FingerEvent& e : frame)
      engine_->get().input().QueueTouch(e.finger, e.phase, engine::Camera::main()->WorldToScreenPoint(e.at));
    Step();
  }
};

TEST_F(TouchInputTest, TheFirstFingerThatChangedActsAndStillFingersArePassedOver) {
  struct Case {
    std::string name;
    std::vector<Fingers> frames;
    size_t fired;
    bool gestureOpen;
  };
  const Case cases[] = {
      {"began, moved and ended inside fires",
       {{{1, TouchPhase::Began, kInside}}, {{1, TouchPhase::Moved, kInsideToo}}, {{1, TouchPhase::Ended, kInsideToo}}},
       1,
       false},
      {"began outside never fires, even ended inside",
       {{{1, TouchPhase::Began, kOutside}}, {{1, TouchPhase::Ended, kInside}}},
       0,
       false},
      {"moved out and ended there fires nothing and ends the gesture",
       {{{1, TouchPhase::Began, kInside}}, {{1, TouchPhase::Moved, kOutside}}, {{1, TouchPhase::Ended, kOutside}}},
       0,
       false},
      {"a cancelled finger does nothing: the gesture stays open",
       {{{1, TouchPhase::Began, kInside}}, {{1, TouchPhase::Canceled, kInside}}},
       0,
       true},
      {"a still finger is passed over for the next one",
       {{{1, TouchPhase::Began, kOutside}}, {{2, TouchPhase::Began, kInside}}, {{2, TouchPhase::Ended, kInside}}},
       1,
       false},
      {"two fingers changing in one frame: only the first acts",
       {{{1, TouchPhase::Began, kOutside}, {2, TouchPhase::Began, kInside}}, {{2, TouchPhase::Ended, kInside}}},
       0,
       false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    OpenScreen(1);
    StartPlay();
    WaitForLoadedBubble();
    for (const Fingers& frame : c.frames) Play(frame);
    EXPECT_EQ(controller->_flyingBubbles.size(), c.fired) << c.name;
    EXPECT_EQ(controller->_usingArrow, c.gestureOpen) << c.name;
  }
}

TEST_F(TouchInputTest, OnlyTheFirstBeginningFingerCanSkipTheOpening) {
  struct Case {
    std::string name;
    Fingers frame;
    bool skipped;
  };
  const engine::Vec3 aim{0, 1, 0};
  const engine::Vec3 below{0, kAreaBottom - 0.5f, 0};
  const Case cases[] = {
      {"a finger landing inside the aiming area", {{1, TouchPhase::Began, aim}}, true},
      {"a finger landing outside", {{1, TouchPhase::Began, below}}, false},
      {"the first finger outside, the second inside",
       {{1, TouchPhase::Began, below}, {2, TouchPhase::Began, aim}},
       false},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    WriteTallLevel(1, 21);
    OpenScreen(1);
    for (int i = 0; i < 120 && !controller->allLoadingDone; ++i) Step();
    ASSERT_TRUE(controller->allLoadingDone) << c.name;
    Step(60);  // into the pan
    Play(c.frame);
    EXPECT_EQ(controller->startGamePhase1Ended, c.skipped) << c.name;
    EXPECT_FALSE(controller->gameStarted) << c.name;
  }
}

}  // namespace
}  // namespace gameplaytest
