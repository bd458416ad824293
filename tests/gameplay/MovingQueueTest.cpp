// SPDX-License-Identifier: MIT
// The tween mover: straight and arced moves on the frame clock, cancellation, follow-ups.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "menus/MovingQueue.h"
#include "tests/support/TestEngine.h"

using engine::Vec3;
using testing_support::TestEngine;

namespace {

class MovingQueueTest : public ::testing::Test {
 protected:
  TestEngine e;
  engine::GameObject* obj = e->CreateObject("mover");
  MovingQueue* mover = obj->AddComponent<MovingQueue>();
};

TEST_F(MovingQueueTest, DestinationWithinReachIsTakenAtOnce) {
  obj->SetPosition({1, 1, 0});
  mover->moveTo({1.04f, 1, 0}, 2.f, {0, 3, 0});
  EXPECT_EQ(obj->position(), (Vec3{1.04f, 1, 0}));
  EXPECT_EQ(mover->RunningSequenceCount(), 0);
  EXPECT_FLOAT_EQ(mover->TimeMoved, 0);
}

TEST_F(MovingQueueTest, StraightMoveRunsAtConstantSpeedAndLandsExactly) {
  mover->moveTo({0, -6, 0}, 1.f, {});
  // The first step runs inside moveTo.
  EXPECT_NEAR(obj->position().y, -6.f / 60, 1e-5);
  e.Step(29);
  EXPECT_NEAR(obj->position().y, -3.f, 1e-4);
  e.Step(30);
  EXPECT_NEAR(obj->position().y, -6.f, 1e-4);
  EXPECT_NEAR(mover->TimeMoved, 1.f, 1e-4);
  // Sixty float steps of 1/60 fall a hair short of 1 s: the next test finds it within
  // reach, puts it on the destination exactly and ends.
  e.Step(1);
  EXPECT_EQ(obj->position(), (Vec3{0, -6, 0}));
  EXPECT_EQ(mover->RunningSequenceCount(), 0);
}

struct ArcCase {
  float duration;
  float expectedLiftAtOneSecond;
};
class MovingQueueArc : public MovingQueueTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(MovingQueueArc, ArcPeaksHalfWayCappedAtOneSecond) {
  const ArcCase c = GetParam();
  mover->moveTo({6, 0, 0}, c.duration, {0, 1, 0});
  // t = 1 s after 59 further frames.
  e.Step(59);
  const float straightX = 6.f * std::min(1.f, 1.f / c.duration);
  EXPECT_NEAR(obj->position().x, straightX, 1e-4);
  EXPECT_NEAR(obj->position().y, c.expectedLiftAtOneSecond, 1e-4);
}
// A 2 s move is at its middle after 1 s, lifted by min(1, 1) = 1; a 1 s move is at its end
// (lift back to 0) but passes 0.5 above the line at 0.5 s.
INSTANTIATE_TEST_SUITE_P(Durations, MovingQueueArc, ::testing::Values(ArcCase{2.f, 1.f}, ArcCase{1.f, 0.f}));

TEST_F(MovingQueueTest, OneSecondArcPassesHalfAboveTheLineAtItsMiddle) {
  mover->moveTo({6, 0, 0}, 1.f, {0, 1, 0});
  e.Step(29);  // t = 0.5 s
  EXPECT_NEAR(obj->position().x, 3.f, 1e-4);
  EXPECT_NEAR(obj->position().y, 0.5f, 1e-4);
}

TEST_F(MovingQueueTest, SecondMoveCancelsTheFirstWhereItStands) {
  mover->moveTo({0, 6, 0}, 1.f, {});
  e.Step(29);
  const Vec3 here = obj->position();
  mover->moveTo({6, here.y, 0}, 1.f, {});
  e.Step(59);
  EXPECT_NEAR(obj->position().x, 6.f, 1e-4);
  EXPECT_NEAR(obj->position().y, here.y, 1e-4);  // the first move no longer pulls upwards
  // Both moves count: 30 frames of the first, 60 of the second.
  EXPECT_NEAR(mover->TimeMoved, 1.5f, 1e-4);
}

class FollowUp : public engine::Component {
 public:
  int runs = 0;
  engine::Task Run() {
    ++runs;
    co_return;
  }
};

TEST_F(MovingQueueTest, OnlyTheLocalMoveStartsItsFollowUp) {
  auto* probe = obj->AddComponent<FollowUp>();
  auto next = [probe] { return probe->Run(); };
  mover->moveTo({1, 0, 0}, 0.1f, {}, next);
  e.Step(10);
  EXPECT_EQ(probe->runs, 0);
  mover->moveToLocal({0, 1, 0}, 0.1f, {}, next);
  e.Step(10);
  EXPECT_EQ(obj->localPosition, (Vec3{0, 1, 0}));
  EXPECT_EQ(probe->runs, 1);
}

TEST_F(MovingQueueTest, MoveEndsQuietlyWhenItsObjectDies) {
  mover->moveTo({0, 6, 0}, 1.f, {});
  engine::Destroy(obj);
  e.Step(3);
  EXPECT_EQ(e->Find("mover"), nullptr);
}

}  // namespace
