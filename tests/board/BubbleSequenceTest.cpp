// SPDX-License-Identifier: MIT
// How bubbles leave: the burst, the fall and the victory launch, run by the real controller
// from its kill and drop lists, with their timing, looks, squirrel faces and points.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/Bubble.h"
#include "board/PlayArea.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/SquirrelCounterController.h"
#include "tests/board/BoardFixture.h"

namespace {

using boardtest::BoardTest;

// Drives bubbles through their leaving sequences frame by frame and checks what has changed at
// exact frame counts. A test opens a one-row level, hands bubbles to the controller's kill or drop
// list or starts shootUp directly, then advances with Step, where 60 frames are one second. The
// first Step after filling a list starts the sequence, so delays count from the Step after it.
// Bubbles that are looked at after their destruction are held in engine::Ref, which then tests
// false.
class BubbleSequenceTest : public BoardTest {
 protected:
  // The leading dot is column 0, so in ". 1 2" the bubble with id 1 is At(1, 0). StopPlay comes
  // last, on the opened screen; Step still lets the controller work off its lists afterwards.
  void Open(const std::string& row0) {
    WriteLevel(1, true, {row0});
    OpenScreen(1);
    StopPlay();
  }
  // An empty string stands for a missing animator as well as for one that is switched off, so the
  // checks against "" mean that no break animation is playing yet.
  static std::string State(Bubble* b) {
    engine::Animator* anim = b->PartAnimator();
    return anim && anim->enabled() ? anim->currentState() : "";
  }
  // Looks only for the part and its renderer, not at whether they are enabled, so a bubble counts
  // as vanished once either is removed.
  static bool Visible(Bubble* b) {
    return b->ShowingPart && b->ShowingPart->GetComponent<engine::SpriteRenderer>() != nullptr;
  }
  int Faces() const { return counter->childCount(); }
};

TEST_F(BubbleSequenceTest, BurstWaitsItsPopDelayThenBreaksVanishesAndGoes) {
  Open(". 1 2");
  engine::Ref<Bubble> b = At(1, 0);
  // Each count is worth 0.05 s, or 3 frames: 6 counts make 0.3 s, 18 frames. After the starting
  // Step the bubble still waits at 17 frames and breaks on the 18th.
  b->dieDelayCount = 6;
  controller->AddBubbleToKillList(b.get());
  Step();  // the controller starts the burst
  EXPECT_TRUE(b->markedToKill);
  EXPECT_FALSE(b->isMoving);
  Step(17);
  EXPECT_EQ(State(b.get()), "") << "still waiting at 17 frames";
  Step();
  EXPECT_EQ(State(b.get()), "Broken") << "0.3 s after the start";
  // Taken after the break, so the check below measures only what vanishing pays.
  const int score = controller->scoring.CurrentScore;
  Step(59);
  EXPECT_TRUE(Visible(b.get()));
  EXPECT_EQ(controller->scoring.CurrentScore, score);
  Step();
  EXPECT_FALSE(Visible(b.get())) << "vanished one second after breaking";
  EXPECT_EQ(b->gameObject()->GetComponent<engine::Collider2D>(), nullptr);
  EXPECT_EQ(controller->scoring.CurrentScore, score + 10);
  EXPECT_TRUE(controller->scoring.needUpdateHUD);
  Step(59);
  EXPECT_TRUE(b);
  Step();
  EXPECT_FALSE(b) << "destroyed one more second later";
}

TEST_F(BubbleSequenceTest, BombBreaksItsOwnWay) {
  Open(". 1 2");
  Bubble* plain = At(1, 0);
  Bubble* bomb = At(2, 0);
  bomb->SetBubbleColor(20, false);  // bombs come from combos; a level cannot hold one
  controller->AddBubbleToKillList(plain);
  controller->AddBubbleToKillList(bomb);
  // One frame starts the sequences and the next breaks both bubbles, as no delay is set here. Both
  // go through the same list, so the state differs by the bubble's id.
  Step(2);
  EXPECT_EQ(State(plain), "Broken");
  EXPECT_EQ(State(bomb), "BombBroken");
}

TEST_F(BubbleSequenceTest, BlankBurstCostsOneShot) {
  Open(". 503 1");
  const int shots = controller->scoring.RemainBubbleShoot;
  controller->AddBubbleToKillList(At(1, 0));
  Step();
  // The start of the burst costs nothing; the shot is taken a frame later, when an undelayed
  // bubble breaks.
  EXPECT_EQ(controller->scoring.RemainBubbleShoot, shots);
  Step();
  EXPECT_EQ(controller->scoring.RemainBubbleShoot, shots - 1);
  // 200 frames outlast the two seconds from break to destruction, so a second charge at any later
  // stage would show.
  Step(200);
  EXPECT_EQ(controller->scoring.RemainBubbleShoot, shots - 1) << "once";
}

TEST_F(BubbleSequenceTest, RingSquirrelBurstSendsItsFaceWhenItBreaks) {
  Open(". 301 1");
  // A token that stays where it is made shows where the face sets off from.
  counter->GetComponent<SquirrelCounterController>()->facePrefab = {"FaceToken", [](engine::GameObject&) {}};
  Bubble* ring = At(1, 0);
  ASSERT_NE(ring->ShowingPart->Find("Squirrel"), nullptr) << "the ring part carries a squirrel";
  const engine::Vec3 at = ring->gameObject()->position();
  // Two counts are 6 frames. With the starting Step before them, the face is due on the 7th frame,
  // not the 6th.
  ring->dieDelayCount = 2;
  controller->AddBubbleToKillList(ring);
  Step(6);
  EXPECT_EQ(Faces(), 0);
  Step();
  ASSERT_EQ(Faces(), 1);
  EXPECT_EQ(counter->GetChild(0)->position(), at);
  Step();
  // By the frame after its face sets out, the part no longer holds a squirrel of its own.
  EXPECT_EQ(ring->ShowingPart->childCount(), 0);
}

TEST_F(BubbleSequenceTest, FallDetachesFallsBreaksAndPays) {
  Open(". 301 204 1");
  engine::Ref<Bubble> ring = At(1, 0);
  engine::Ref<Bubble> frozen = At(2, 0);
  engine::GameObject* boardObject = board->gameObject();
  const float startY = ring->gameObject()->position().y;
  controller->AddBubbleToDropList(ring.get());
  controller->AddBubbleToDropList(frozen.get());
  Step();
  EXPECT_TRUE(ring->markedToKill);
  EXPECT_EQ(ring->gameObject()->parent(), nullptr) << "no longer moves with the board";
  EXPECT_NE(ring->gameObject(), boardObject);
  EXPECT_EQ(Faces(), 1) << "the squirrel's face goes out at once";
  auto* body = ring->gameObject()->GetComponent<engine::Rigidbody2D>();
  EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Dynamic);
  EXPECT_TRUE(ring->gameObject()->GetComponent<engine::Collider2D>()->enabled());

  // With the Step below this makes 60 frames after the starting one: still unbroken at 59, broken
  // at 60.
  Step(59);
  EXPECT_LT(ring->gameObject()->position().y, startY) << "after a little hop, falling";
  EXPECT_EQ(State(ring.get()), "");
  Step();
  EXPECT_EQ(State(ring.get()), "Broken") << "breaks one second after the fall starts";
  EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Kinematic);
  EXPECT_FALSE(frozen->Frosty->activeSelf()) << "a frozen bubble sheds its frost as it breaks";
  const int score = controller->scoring.CurrentScore;

  Step(59);
  EXPECT_TRUE(ring);
  EXPECT_EQ(controller->scoring.CurrentScore, score);
  // A fallen bubble pays and is destroyed on the same frame, one second after breaking, whereas a
  // burst one lives a further second after paying. Two bubbles at 10 points each make 20.
  Step();
  EXPECT_FALSE(ring);
  EXPECT_FALSE(frozen);
  EXPECT_EQ(controller->scoring.CurrentScore, score + 20);
}

TEST_F(BubbleSequenceTest, ShootUpLaunchesAndPaysItsPoints) {
  Open(". 4 2");
  engine::Ref<Bubble> b = At(1, 0);
  engine::Ref<Bubble> bomb = At(2, 0);
  bomb->SetBubbleColor(20, false);  // bombs come from combos; a level cannot hold one
  const float startY = b->gameObject()->position().y;
  // StartSequence runs the sequence up to its first wait before returning, so the bubble has left
  // the board without a Step. The break is therefore due after exactly 20 + 40 = 60 frames, with
  // no starting frame to add.
  controller->StartSequence(b->shootUp(70), b.get());
  controller->StartSequence(bomb->shootUp(5), bomb.get());
  EXPECT_EQ(b->gameObject()->parent(), nullptr);
  // Unlike a burst or a fall, a launch does not mark the bubble at its start.
  EXPECT_FALSE(b->markedToKill);
  Step(20);
  EXPECT_GT(b->gameObject()->position().y, startY) << "launched upwards";
  Step(40);
  EXPECT_EQ(State(b.get()), "Broken");
  EXPECT_EQ(State(bomb.get()), "BombBroken");
  const int score = controller->scoring.CurrentScore;
  Step(59);
  EXPECT_EQ(controller->scoring.CurrentScore, score);
  Step();
  // Each bubble pays the points passed to its own shootUp, 70 + 5, in place of the fixed 10.
  EXPECT_EQ(controller->scoring.CurrentScore, score + 75);
  EXPECT_FALSE(b);
  EXPECT_FALSE(bomb);
}

// Loose bubbles at the right edge, pushed as the rules push them: every frame until they break
// they draw in front of the bubbles still hanging, over their shadow, and never cross the
// play field's walls (so never the rails).
TEST_F(BubbleSequenceTest, LooseBubblesDrawInFrontAndStayBetweenTheWalls) {
  for (bool launch : {false, true}) {
    SCOPED_TRACE(launch ? "launch" : "fall");
    Open(". 1 . . . . . . . . 3");
    engine::Ref<Bubble> hanging = At(1, 0);
    engine::Ref<Bubble> loose = At(10, 0);
    // A launch is pushed right; give the fall the same lean.
    if (launch) {
      controller->StartSequence(loose->shootUp(0), loose.get());
    } else {
      controller->AddBubbleToDropList(loose.get());
      Step();
      // The body becomes dynamic when the fall starts, so the sideways speed is given after that
      // Step.
      loose->gameObject()->GetComponent<engine::Rigidbody2D>()->velocity.x = 3.f;
    }
    const int hangingOrder = hanging->ShowingPart->GetComponent<engine::SpriteRenderer>()->sortingOrder;
    float rightmost = -10;
    // 55 frames stay short of the break at 60. The Step(10) further down makes 65, past the break
    // but well before destruction at 120, so the bubble can still be read there.
    for (int frame = 0; frame < 55; ++frame) {
      Step();
      ASSERT_TRUE(loose);
      const float x = loose->gameObject()->position().x;
      rightmost = std::max(rightmost, x);
      EXPECT_LE(x, PlayArea::RightWall - PlayArea::WallMargin + 1e-4f) << "frame " << frame;
      EXPECT_GT(loose->ShowingPart->GetComponent<engine::SpriteRenderer>()->sortingOrder, hangingOrder);
    }
    // Without this lower bound the wall check in the loop would also pass for a bubble that never
    // came near the wall.
    EXPECT_GE(rightmost, PlayArea::RightWall - PlayArea::WallMargin - 1e-3f) << "it did reach the wall";
    engine::GameObject* shadow = loose->gameObject()->Find("LooseShadow");
    ASSERT_NE(shadow, nullptr);
    const int shadowOrder = shadow->GetComponent<engine::SpriteRenderer>()->sortingOrder;
    EXPECT_GT(shadowOrder, hangingOrder);
    EXPECT_LT(shadowOrder, loose->ShowingPart->GetComponent<engine::SpriteRenderer>()->sortingOrder);
    EXPECT_GT(loose->gameObject()->localScale.x, 1.f);
    Step(10);
    EXPECT_EQ(loose->gameObject()->Find("LooseShadow"), nullptr) << "the shadow goes when it breaks";
  }
}

TEST_F(BubbleSequenceTest, SequenceEndsQuietlyWithItsBubble) {
  Open(". 1 2");
  engine::Ref<Bubble> b = At(1, 0);
  controller->AddBubbleToKillList(b.get());
  Step();
  // Destroyed once the sequence is running but before it pays, 60 frames after the break. The 150
  // frames that follow run past every later stage, so a sequence that outlived its bubble would
  // have changed the score.
  engine::Destroy(b->gameObject());
  Step(150);
  EXPECT_EQ(controller->scoring.CurrentScore, 0);
}

}  // namespace
