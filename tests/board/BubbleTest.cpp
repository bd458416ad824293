// SPDX-License-Identifier: MIT
// A bubble on its own: id decoding and looks, touch animations, the flight step with its wall
// bounce and bottom exit, links and thawing, and the tween.
#include <gtest/gtest.h>

#include <cmath>

#include "board/Bubble.h"
#include "data/BubbleIds.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/board/BoardFixture.h"

namespace {

using boardtest::BoardTest;
using Kind = Bubble::PartKind;

// Exercises single bubbles made at free positions, while a one-bubble level supplies the real
// controller and board around them. SetBubbleColor decides the id, part, sprite and frost;
// UpdateMove is called directly for one flight step; moveTo and the melting frost need Step to
// advance. Looks are read from the bubble's child objects, where replaced parts can linger until
// the frame ends. Tests therefore separate what is shown at once from what is left after a Step.
class BubbleTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    WriteLevel(1, true, {". 1"});
    OpenScreen(1);
  }

  // Returns an empty name when there is no part or no renderer, so a bubble without a picture
  // fails the comparison instead of crashing the test.
  static std::string ShownSprite(const Bubble& b) {
    const auto* sr = b.ShowingPart ? b.ShowingPart->GetComponent<engine::SpriteRenderer>() : nullptr;
    return sr ? sr->sprite.name() : "";
  }
  // Parts that are shown now (a replaced part is hidden at once and gone at the frame's end).
  static int LiveParts(const Bubble& b) {
    int n = 0;
    // The frost overlay is a child of the bubble too, but it is no part, so it is left out by
    // name.
    for (const auto& child : b.gameObject()->children())
      if (child->activeSelf() && !child->isDestroying() && child->name != "Frost") ++n;
    return n;
  }
};

// One row of the decoding table: id is the number given to the bubble, the other fields are what
// it must turn into. For example, 301 gives ID 3 with special 1, and 3004 gives ID 4 with special
// 0 and a changing part.
struct LookCase {
  int id;
  int ID;
  int special;
  Kind kind;
  const char* sprite;
  bool frozen;
};

TEST_F(BubbleTest, IdDecodesIntoKindAndLook) {
  const LookCase cases[] = {
      {1, 1, 0, Kind::Plain, "plain_00", false},          {10, 10, 0, Kind::Plain, "plain_09", false},
      {11, 11, 0, Kind::Plain, "plain_10", false},        {13, 13, 0, Kind::Plain, "plain_10", false},  // iron
      {14, 14, 0, Kind::Plain, "plain_13", false},                                                      // thunder
      {15, 15, 0, Kind::Plain, "plain_15", false},                                                      // anchor
      {16, 16, 0, Kind::Plain, "plain_15", false},        {17, 17, 0, Kind::Plain, "plain_14", false},  // plasma
      {18, 18, 0, Kind::Plain, "plain_17", false},                                                      // placeholder
      {19, 19, 0, Kind::Plain, "plain_11", false},                                                      // wild
      {20, 20, 0, Kind::Plain, "plain_12", false},                                                      // bomb
      {301, 3, 1, Kind::RingSquirrel, "ring_02", false},  {1001, 10, 1, Kind::RingSquirrel, "ring_09", false},
      {503, 5, 3, Kind::Blank, "blank_04", false},        {204, 2, 4, Kind::Plain, "plain_01", true},
      {1302, 13, 2, Kind::Plain, "plain_12", false},  // large ids index by ID - 1
      {3004, 4, 0, Kind::Changing, "changing_03", false}, {3010, 10, 0, Kind::Changing, "changing_09", false},
  };
  // Ids of three or four digits below 3000 split by hundreds: 1302 is ID 13, special 2, and shows
  // sprite 12, which is ID - 1. The single id 13 shows sprite 10 instead, so the two routes to ID
  // 13 look different.
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.id);
    engine::LogCapture log;
    Bubble* b = MakeBubble(c.id, {0, 0, 0});
    // Ids a level may not hold (and that are not the combo's) are drawn as decoded, with a warning.
    EXPECT_EQ(log.Contains("is not a bubble id"), !BubbleIds::IsBubbleId(c.id));
    EXPECT_EQ(b->ID, c.ID);
    EXPECT_EQ(b->special, c.special);
    EXPECT_EQ(b->showingKind, c.kind);
    EXPECT_EQ(ShownSprite(*b), c.sprite);
    EXPECT_EQ(b->isFreezed, c.frozen);
    EXPECT_EQ(static_cast<bool>(b->Frosty), c.frozen);
    ASSERT_TRUE(b->ShowingPart);
    EXPECT_EQ(b->ShowingPart->localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(b->ShowingPart->parent(), b->gameObject());
    // Without animateTouch the part's player stays off.
    EXPECT_FALSE(b->PartAnimator()->enabled());
  }
}

// A plain part plays a state named after its id and also gets the "Touch" trigger. Changing and
// ring parts share the state name "Touched", and for the changing part the trigger must stay
// unset.
TEST_F(BubbleTest, TouchAnimationDependsOnThePart) {
  Bubble* plain = MakeBubble(7, {0, 0, 0});
  plain->SetBubbleColor(7, true);
  engine::Animator* anim = plain->PartAnimator();
  EXPECT_TRUE(anim->enabled());
  EXPECT_EQ(anim->currentState(), "Touched-ID-7");
  EXPECT_TRUE(anim->IsTriggerSet("Touch"));

  Bubble* changing = MakeBubble(3004, {0, 0, 0});
  changing->SetBubbleColor(3004, true);
  EXPECT_EQ(changing->PartAnimator()->currentState(), "Touched");
  EXPECT_FALSE(changing->PartAnimator()->IsTriggerSet("Touch"));

  Bubble* ring = MakeBubble(301, {0, 0, 0});
  ring->SetBubbleColor(301, true);
  EXPECT_EQ(ring->PartAnimator()->currentState(), "Touched");
}

TEST_F(BubbleTest, RecolouringLeavesOnePartAndKeepsTheFrost) {
  Bubble* b = MakeBubble(204, {0, 0, 0});
  // Two recolourings in one frame leave two replaced parts behind, so this catches a part that
  // stays visible until the frame ends.
  b->SetBubbleColor(5, false);
  b->SetBubbleColor(6, false);
  EXPECT_EQ(LiveParts(*b), 1);
  EXPECT_EQ(ShownSprite(*b), "plain_05");
  EXPECT_TRUE(b->isFreezed) << "only UnFreeze clears the frozen state";
  Step();
  int children = 0;
  // Counts hidden children as well, unlike LiveParts: after the Step the replaced parts must be
  // gone, not merely inactive.
  for (const auto& child : b->gameObject()->children()) children += child->name != "Frost";
  EXPECT_EQ(children, 1);
}

TEST_F(BubbleTest, UnusableIdsAreLoggedNotFatal) {
  // A fresh LogCapture for each id keeps an earlier message from satisfying a later check. 1302 is
  // reported although it still gets a part, hence at most one part rather than none.
  for (int id : {30, 200, 2999, 1100, 1302}) {
    SCOPED_TRACE(id);
    engine::LogCapture log;
    Bubble* b = MakeBubble(id, {0, 0, 0});
    EXPECT_LE(LiveParts(*b), 1);
    EXPECT_TRUE(log.Contains("Bubble:")) << "a bubble that cannot be drawn says so";
  }
}

TEST_F(BubbleTest, FlightBouncesOffTheLeftWallAndStillStepsUp) {
  Bubble* b = Fly(1, {-1.95f, -2.f, 0}, {-0.1f, 0.05f});
  // The step would lead to x = -2.05, past the limit of wall plus 0.2125. The bubble is set
  // exactly on that limit, its x speed is reversed, and y still gets the full step: -2 + 0.05 =
  // -1.95.
  b->UpdateMove();
  const engine::Vec3 p = b->gameObject()->position();
  EXPECT_FLOAT_EQ(p.x, GameplayController::LeftWall + 0.2125f);
  EXPECT_FLOAT_EQ(p.y, -1.95f);
  EXPECT_FLOAT_EQ(b->velocity.x, 0.1f);

  Bubble* r = Fly(2, {1.95f, -2.f, 0}, {0.1f, 0.05f});
  r->UpdateMove();
  EXPECT_FLOAT_EQ(r->gameObject()->position().x, GameplayController::RightWall - 0.2125f);
  EXPECT_FLOAT_EQ(r->velocity.x, -0.1f);
}

TEST_F(BubbleTest, FlightBelowTheBottomBurstsTheBubble) {
  Bubble* b = Fly(3, {0, -3.7f, 0}, {0, -0.1f});
  // One step takes y from -3.7 to -3.8, and the same call ends the flight and starts the burst,
  // without a Step. The second call must then leave y at -3.8.
  b->UpdateMove();
  EXPECT_TRUE(controller->FlyingBubbles().empty());
  EXPECT_TRUE(b->markedToKill) << "its burst sequence has started";
  EXPECT_FALSE(b->isMoving);
  b->UpdateMove();  // not moving any more
  EXPECT_FLOAT_EQ(b->gameObject()->position().y, -3.8f);
}

TEST_F(BubbleTest, StillBubbleDoesNotMove) {
  Bubble* b = MakeBubble(1, {0.5f, 0.5f, 0});
  // Speed alone moves nothing; UpdateMove acts only while isMoving is set.
  b->velocity = {1, 1};
  b->UpdateMove();
  EXPECT_EQ(b->gameObject()->position(), (engine::Vec3{0.5f, 0.5f, 0}));
}

TEST_F(BubbleTest, OnlyABurstThawsFrozenNeighbours) {
  Bubble* a = MakeBubble(1, {0, 0, 0});
  Bubble* frozen = MakeBubble(104, {0.425f, 0, 0});
  a->linkedBubbles = {frozen};
  frozen->linkedBubbles = {a};

  a->DisconnectBubble(false);
  EXPECT_TRUE(frozen->isFreezed);
  EXPECT_TRUE(frozen->linkedBubbles.empty());
  EXPECT_EQ(a->linkedBubbles.size(), 1u) << "the bubble's own list stays";

  // The first call removed the link back to a, but a still lists frozen, so only this side has to
  // be restored before the second call.
  frozen->linkedBubbles = {a};
  a->DisconnectBubble(true);
  EXPECT_FALSE(frozen->isFreezed);
  ASSERT_TRUE(frozen->Frosty);
  auto* frost = frozen->Frosty->GetComponent<engine::Animator>();
  EXPECT_TRUE(frost->enabled());
  EXPECT_TRUE(frost->IsTriggerSet("Die"));
  // The trigger is only pending until the animator runs; this frame takes it into "Melt".
  Step();
  EXPECT_EQ(frost->currentState(), "Melt");
  EXPECT_TRUE(frozen->Frosty) << "the overlay stays a child";
}

// Offset of the bubble from the straight line between start and end, along y.
TEST_F(BubbleTest, TweenArcPeaksHalfWayAndLandsOnTime) {
  const engine::Vec3 start{-1, -3, 0};
  const engine::Vec3 end{1, -3, 0};
  Bubble* b = MakeBubble(1, start);
  Step();  // started
  b->moveTo(end, 0.3f, {0, 2.5f, 0});
  EXPECT_TRUE(b->isMoving);
  float peak = 0;
  int peakFrame = 0;
  int frames = 0;
  // The lift is read before each Step, so reading 9 follows eight Steps. It still stands for 0.15
  // s because moveTo makes the first move itself: 1 + 8 = 9 frames. The limit of 60 ends the loop
  // if the tween never does.
  for (int frame = 1; b->isMoving && frame < 60; ++frame) {
    const float lift = b->gameObject()->position().y - start.y;
    if (lift > peak) {
      peak = lift;
      peakFrame = frame;
    }
    Step();
    frames = frame;
  }
  // The arc vector is not the height itself: 2.5 over 0.3 s lifts the bubble by 0.375.
  EXPECT_NEAR(peak, 0.375f, 1e-4);
  EXPECT_EQ(peakFrame, 9) << "9 frames = 0.15 s";
  EXPECT_EQ(frames, 18) << "last step at 0.3 s, at rest the frame after";
  EXPECT_EQ(b->gameObject()->position(), end);
  EXPECT_FALSE(b->isMoving);
}

TEST_F(BubbleTest, TweenToWhereItAlreadyIsEndsAtOnce) {
  Bubble* b = MakeBubble(1, {0, 0, 0});
  // A gap of 0.04 counts as already there. The bubble is put exactly on the target within the
  // call, with no arc and no Step.
  b->moveTo({0.04f, 0, 0}, 0.3f, {0, 2.5f, 0});
  EXPECT_FALSE(b->isMoving);
  EXPECT_EQ(b->gameObject()->position(), (engine::Vec3{0.04f, 0, 0}));
}

TEST_F(BubbleTest, MoveToReplacesARunningTween) {
  Bubble* b = MakeBubble(1, {0, 0, 0});
  b->moveTo({2, 0, 0}, 1.f, {0, 0, 0});
  Step(3);
  b->moveTo({0, -2, 0}, 0.1f, {0, 0, 0});
  // 10 frames are enough for the second tween of 0.1 s, 6 frames, but not for the first of 1 s. A
  // count of zero running sequences therefore shows that the first was stopped, not that it
  // finished.
  Step(10);
  EXPECT_EQ(b->gameObject()->position(), (engine::Vec3{0, -2, 0}));
  EXPECT_EQ(b->RunningSequenceCount(), 0);
}

TEST_F(BubbleTest, CreationStepKeepsARiseThatIsUnderWay) {
  Bubble* rising = MakeBubble(1, {0, -4, 0});
  rising->isMoving = true;
  rising->moveTo({0, -3, 0}, 0.2f, {0, 0, 0});
  Bubble* idle = MakeBubble(2, {1, -4, 0});
  // Marked as moving but without a tween, so the first Step clears the flag; the bubble with a
  // running tween keeps it.
  idle->isMoving = true;
  Step();
  EXPECT_TRUE(rising->isMoving) << "the controller must not load a bubble still rising";
  EXPECT_FALSE(idle->isMoving);
  EXPECT_EQ(rising->gameplayController.get(), controller);
  // The rise takes 0.2 s, 12 frames, so with the Step above it is over by now.
  Step(12);
  EXPECT_FALSE(rising->isMoving);
}

}  // namespace
