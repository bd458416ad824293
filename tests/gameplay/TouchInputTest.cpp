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

// World positions, written as offsets from kLoaded so they follow it if it moves. The two inside
// points differ so that a Moved event between them is a real change of place.
const engine::Vec3 kInside = kLoaded + engine::Vec3{0.5f, 3, 0};
const engine::Vec3 kInsideToo = kLoaded + engine::Vec3{-0.5f, 2.5f, 0};
const engine::Vec3 kOutside{2.5f, -4.5f, 0};  // below the aiming area, away from the swap area

// One change of one finger, at a world position. The same finger number must be kept from Began to
// Ended for the events to belong to one touch.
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
    // Everything is queued before the single step, so the whole list lands in one frame and its
    // order decides which finger comes first. World points are converted here, with the camera as
    // it stands in this frame, so a screen must already be open.
    for (const FingerEvent& e : frame)
      engine_->get().input().QueueTouch(e.finger, e.phase, engine::Camera::main()->WorldToScreenPoint(e.at));
    Step();
  }
};

// Each inner list of frames is one step. A finger that is down but absent from a list has not
// changed in that frame. The last two fields are the state expected right after the final frame.
struct FingerCase {
  std::string name;
  std::vector<Fingers> frames;
  size_t fired;
  bool gestureOpen;
};

// GoogleTest finds this through the type's namespace and prints the case name instead of raw
// bytes.
void PrintTo(const FingerCase& c, std::ostream* os) { *os << c.name; }

class FingerWalkTest : public TouchInputTest, public ::testing::WithParamInterface<FingerCase> {};

TEST_P(FingerWalkTest, TheFirstFingerThatChangedActsAndStillFingersArePassedOver) {
  const FingerCase& c = GetParam();
  OpenScreen(1);
  StartPlay();
  WaitForLoadedBubble();
  for (const Fingers& frame : c.frames) Play(frame);
  // Counted with no further step, while a bubble fired by the last event is still in flight.
  EXPECT_EQ(controller->FlyingBubbles().size(), c.fired);
  EXPECT_EQ(controller->_usingArrow, c.gestureOpen);
}

// The last two cases differ only in timing. When finger 1 lands a frame earlier it is still in the
// second frame, so finger 2 opens a gesture and its release fires 1. When both land together,
// finger 1 takes the frame, finger 2's landing is lost and its release fires 0.
INSTANTIATE_TEST_SUITE_P(
    Fingers, FingerWalkTest,
    ::testing::Values(
        FingerCase{"BeganMovedAndEndedInsideFires",
                   {{{1, TouchPhase::Began, kInside}},
                    {{1, TouchPhase::Moved, kInsideToo}},
                    {{1, TouchPhase::Ended, kInsideToo}}},
                   1,
                   false},
        FingerCase{"BeganOutsideNeverFiresEvenEndedInside",
                   {{{1, TouchPhase::Began, kOutside}}, {{1, TouchPhase::Ended, kInside}}},
                   0,
                   false},
        FingerCase{"MovedOutAndEndedThereFiresNothingAndEndsTheGesture",
                   {{{1, TouchPhase::Began, kInside}}, {{1, TouchPhase::Moved, kOutside}}, {{1, TouchPhase::Ended, kOutside}}},
                   0,
                   false},
        // A cancelled finger does nothing: the gesture stays open.
        FingerCase{"ACancelledFingerDoesNothing",
                   {{{1, TouchPhase::Began, kInside}}, {{1, TouchPhase::Canceled, kInside}}},
                   0,
                   true},
        FingerCase{"AStillFingerIsPassedOverForTheNextOne",
                   {{{1, TouchPhase::Began, kOutside}}, {{2, TouchPhase::Began, kInside}}, {{2, TouchPhase::Ended, kInside}}},
                   1,
                   false},
        FingerCase{"TwoFingersChangingInOneFrameOnlyTheFirstActs",
                   {{{1, TouchPhase::Began, kOutside}, {2, TouchPhase::Began, kInside}}, {{2, TouchPhase::Ended, kInside}}},
                   0,
                   false}),
    [](const auto& info) { return info.param.name; });

struct OpeningCase {
  std::string name;
  Fingers frame;
  bool skipped;
};

void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

class OpeningFingerTest : public TouchInputTest, public ::testing::WithParamInterface<OpeningCase> {};

const engine::Vec3 kAim{0, 1, 0};
const engine::Vec3 kBelow{0, kAreaBottom - 0.5f, 0};

TEST_P(OpeningFingerTest, OnlyTheFirstBeginningFingerCanSkipTheOpening) {
  const OpeningCase& c = GetParam();
  // Replaces the level 1 that SetUp wrote, so it must come before the screen opens.
  WriteTallLevel(1, 21);
  OpenScreen(1);
  for (int i = 0; i < 120 && !controller->allLoadingDone; ++i) Step();
  ASSERT_TRUE(controller->allLoadingDone);
  Step(60);  // into the pan
  Play(c.frame);
  // The false cases also show that the pan had not ended by itself before the touch.
  EXPECT_EQ(controller->startGamePhase1Ended, c.skipped);
  EXPECT_FALSE(controller->gameStarted);
}

INSTANTIATE_TEST_SUITE_P(
    Fingers, OpeningFingerTest,
    ::testing::Values(OpeningCase{"AFingerLandingInsideTheAimingArea", {{1, TouchPhase::Began, kAim}}, true},
                      OpeningCase{"AFingerLandingOutside", {{1, TouchPhase::Began, kBelow}}, false},
                      OpeningCase{"TheFirstFingerOutsideTheSecondInside",
                                  {{1, TouchPhase::Began, kBelow}, {2, TouchPhase::Began, kAim}},
                                  false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace gameplaytest
