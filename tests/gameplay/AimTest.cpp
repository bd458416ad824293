// SPDX-License-Identifier: MIT
// Aiming, the dotted guide, firing, the flight's wall bounce and the exit at the bottom.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Layout.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/AimLimits.h"
#include "tests/gameplay/GameScreenFixture.h"

namespace gameplaytest {
namespace {

constexpr float kHalfRadius = Bubble::BUBBLE_RADIUS / 2;
constexpr float kLeftLimit = GameplayController::LeftWall + kHalfRadius;    // -2.0275
constexpr float kRightLimit = GameplayController::RightWall - kHalfRadius;  // 1.9875

class AimTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    WriteLevel(1, true, {". 1 1 2 2 1 1 2 2 1 1"});
    WriteLevel(kLimitLevel - 1, true, {". 1 1 2 2"});
    WriteLevel(kLimitLevel, true, {". 1 1 2 2"});
  }
  void Play() {
    OpenScreen(1);
    StartPlay();
    WaitForLoadedBubble();
  }
  // A whole tap: down in one frame, up in the next.
  void Tap(engine::Vec3 down, engine::Vec3 up) {
    PointerDown(down);
    Step();
    PointerUp(up);
    Step();
  }
  engine::GameObject* Guide() const { return arrow->gameObject(); }
  std::vector<bool> DotsShown() const {
    std::vector<bool> out;
    for (const auto& d : arrow->ArrowParts) out.push_back(d->activeSelf());
    return out;
  }
};

TEST_F(AimTest, FiringStraightUpGivesASeventhOfAUnitPerFrame) {
  Play();
  Bubble* shot = controller->_loadedBubble.get();
  Tap(kLoaded + engine::Vec3{0, 4, 0}, kLoaded + engine::Vec3{0, 4, 0});
  EXPECT_FALSE(controller->_loadedBubble);
  ASSERT_EQ(controller->FlyingBubbles().size(), 1u);
  EXPECT_EQ(controller->FlyingBubbles().front().get(), shot);
  EXPECT_TRUE(shot->isMoving);
  EXPECT_NEAR(shot->velocity.x, 0.f, 1e-5);
  EXPECT_NEAR(shot->velocity.y, 1.f / 7, 1e-6);
  EXPECT_NEAR(Guide()->eulerAngles().z, 90.f, 1e-3);
  // The chosen character throws and the throw is heard.
  EXPECT_EQ(controller->parts.characters[0]->GetComponent<engine::Animator>()->currentState(), "Player-Throw");
  EXPECT_EQ(Plays("sfxThrow").size(), 1u);

  // It flies a fixed step per frame, and the queue refills behind it.
  const float y = shot->gameObject()->position().y;
  Step();
  EXPECT_NEAR(shot->gameObject()->position().y - y, 1.f / 7, 1e-5);
  EXPECT_TRUE(controller->_loadedBubble);
  EXPECT_TRUE(controller->HasAnyChance());
}

TEST_F(AimTest, AtHundredThirtyFiveDegreesTheBubbleBouncesOffTheLeftWall) {
  Play();
  Bubble* shot = controller->_loadedBubble.get();
  const engine::Vec3 target = kLoaded + engine::Vec3{-2, 2, 0};
  Tap(target, target);
  ASSERT_NEAR(Guide()->eulerAngles().z, 135.f, 1e-3);
  const float vx = shot->velocity.x;
  ASSERT_LT(vx, 0.f);

  float lastY = shot->gameObject()->position().y;
  for (int frame = 0; frame < 40 && shot->velocity.x < 0; ++frame) {
    Step();
    const engine::Vec3 p = shot->gameObject()->position();
    EXPECT_GT(p.y, lastY);  // the y step runs in the bounce frame too
    lastY = p.y;
  }
  ASSERT_GT(shot->velocity.x, 0.f) << "never bounced";
  EXPECT_FLOAT_EQ(shot->gameObject()->position().x, kLeftLimit);
  EXPECT_FLOAT_EQ(shot->velocity.x, -vx);
  Step();
  EXPECT_NEAR(shot->gameObject()->position().x, kLeftLimit - vx, 1e-5);
}

TEST_F(AimTest, MotionCodesTestTheTopFirstThenTheBottomThenTheSides) {
  OpenScreen(1);
  const struct {
    engine::Vec3 p;
    int code;
  } cases[] = {
      {{0, 0, 0}, 0},
      {{0, GameplayController::TopWall - kHalfRadius + 0.01f, 0}, 3},
      {{-2.1f, GameplayController::TopWall, 0}, 3},
      {{0, GameplayController::BotWall + kHalfRadius - 0.01f, 0}, 4},
      {{kLeftLimit - 0.01f, 0, 0}, 1},
      {{kLeftLimit + 0.01f, 0, 0}, 0},
      {{kRightLimit + 0.01f, 0, 0}, 2},
  };
  for (const auto& c : cases) {
    Bubble* b = MakeBubble(3, c.p);
    board->_flyingBubbles.emplace_back(b);
    EXPECT_EQ(board->onBubbleMove(c.p, b), c.code) << c.p.x << "," << c.p.y;
    // Only the bottom takes the bubble out of the flight.
    EXPECT_EQ(controller->FlyingBubbles().size(), c.code == 4 ? 0u : 1u);
    board->_flyingBubbles.clear();
  }
}

TEST_F(AimTest, BubbleLeavingAtTheBottomLeavesTheFlightAndBursts) {
  OpenScreen(1);
  StartPlay();
  controller->_loadedBubble = nullptr;
  controller->scoring.RemainBubbleShoot = 0;
  Bubble* b = MakeBubble(3, {0, -3.5f, 0});
  board->_flyingBubbles.emplace_back(b);  // the board's first pass sees a chance
  Step();                                 // the bubble's creation step (a new bubble starts at rest)
  board->_flyingBubbles.clear();
  board->Fire(b, {0, -1.f / 7});
  const engine::Ref<Bubble> ref = b;
  Step(2);
  EXPECT_EQ(controller->FlyingBubbles().size(), 1u);
  Step();  // y = -3.93 < -3.7875
  EXPECT_TRUE(controller->FlyingBubbles().empty());
  EXPECT_FALSE(ref->isMoving);
  EXPECT_TRUE(ref->markedToKill);
  Step(2 * 60 + 2);
  EXPECT_FALSE(ref);
}

TEST_F(AimTest, GestureRules) {
  Play();
  const engine::Vec3 inside = kLoaded + engine::Vec3{0.5f, 3, 0};
  const engine::Vec3 outside{2.5f, -4.5f, 0};  // below the aiming area, away from the swap area

  // A touch that begins outside never fires, even when released inside.
  Tap(outside, inside);
  EXPECT_TRUE(controller->FlyingBubbles().empty());
  EXPECT_FALSE(controller->_usingArrow);

  // Aiming shows the guide turned towards the touch; leaving the area hides it; coming back
  // shows it again.
  PointerDown(kLoaded + engine::Vec3{1, 1, 0});
  Step();
  EXPECT_TRUE(controller->_usingArrow);
  EXPECT_TRUE(Guide()->activeSelf());
  EXPECT_NEAR(Guide()->eulerAngles().z, 45.f, 1e-3);
  PointerMove(kLoaded + engine::Vec3{-1, 1, 0});
  Step();
  EXPECT_NEAR(Guide()->eulerAngles().z, 135.f, 1e-3);
  PointerMove(outside);
  Step();
  EXPECT_FALSE(controller->_displayingArrow);
  EXPECT_FALSE(Guide()->activeSelf());
  EXPECT_TRUE(controller->_usingArrow);
  PointerMove(inside);
  Step();
  EXPECT_TRUE(Guide()->activeSelf());
  // Released outside: nothing fires and the gesture ends.
  PointerMove(outside);
  Step();
  PointerUp(outside);
  Step();
  EXPECT_TRUE(controller->FlyingBubbles().empty());
  EXPECT_FALSE(controller->_usingArrow);
  EXPECT_FALSE(Guide()->activeSelf());

  // Fire one; while the next bubble hops onto the launcher a release fires nothing and
  // leaves the gesture open.
  Tap(inside, inside);
  ASSERT_EQ(controller->FlyingBubbles().size(), 1u);
  Step();  // the waiting bubble starts its hop
  ASSERT_TRUE(controller->_loadedBubble && controller->_loadedBubble->isMoving);
  Tap(inside, inside);
  EXPECT_EQ(controller->FlyingBubbles().size(), 1u);
  EXPECT_TRUE(controller->_usingArrow);
  Step(20);
  // The open gesture lets a touch that begins outside fire on its release inside.
  Tap(outside, inside);
  EXPECT_EQ(controller->FlyingBubbles().size(), 2u);
  EXPECT_FALSE(controller->_usingArrow);
}

// A press in a lower corner of the aiming area points below the limits: the guide stops at
// the limit the keys and scripts keep to, and the area reaches each limit, so it can be pressed.
TEST_F(AimTest, PressesAimWithinTheSharedLimits) {
  Play();
  const float corner = content::layout::kAimAreaHalfWidth - 0.01f;
  const float justAbove = content::layout::kAimAreaBottom + 0.01f - kLoaded.y;
  PointerDown(kLoaded + engine::Vec3{corner, justAbove, 0});
  Step();
  EXPECT_FLOAT_EQ(controller->aimDegrees, AimLimits::kMinDegrees);
  PointerMove(kLoaded + engine::Vec3{-corner, justAbove, 0});
  Step();
  EXPECT_FLOAT_EQ(controller->aimDegrees, AimLimits::kMaxDegrees);
  for (float limit : {AimLimits::kMinDegrees, AimLimits::kMaxDegrees}) {
    const float a = limit * engine::kDeg2Rad;
    bool reached = false;
    for (float d = 0.5f; d < 7.f && !reached; d += 0.05f)
      reached = GameplayController::IsInside(kLoaded + engine::Vec3{std::cos(a) * d, std::sin(a) * d, 0},
                                             controller->parts.touchableArea.get());
    EXPECT_TRUE(reached) << "the aiming area does not reach " << limit << " degrees";
  }
}

TEST_F(AimTest, FifthDotPastTheRightWallStartsTheMirroredBounceLine) {
  OpenScreen(1);
  Step();
  // Dot k sits 0.2 (k + 1) along the aim: at 30 degrees from x = 1.2 the fourth dot is at
  // 1.893 and the fifth at 2.066, past 1.9875.
  Guide()->SetPosition({1.2f, -3.5f, 0});
  Guide()->SetEulerAngles({0, 0, 30});
  arrow->UpdateArrow();
  std::vector<bool> expected(kDotsOnMainLine, false);
  for (int i = 0; i < 4; ++i) expected[static_cast<size_t>(i)] = true;
  EXPECT_EQ(DotsShown(), expected);
  EXPECT_EQ(arrow->needExtend, 1);
  EXPECT_NEAR(arrow->bounceY, -3.5f + 1.0f * 0.5f, 1e-4);
  engine::GameObject* ext = arrow->extender.get();
  EXPECT_TRUE(ext->activeSelf());
  EXPECT_FLOAT_EQ(ext->position().x, kRightLimit);
  EXPECT_NEAR(ext->position().y, arrow->bounceY, 1e-6);
  EXPECT_NEAR(ext->eulerAngles().z, 150.f, 1e-4);

  // The mirror case on the left wall.
  Guide()->SetPosition({-1.2f, -3.5f, 0});
  Guide()->SetEulerAngles({0, 0, 150});
  arrow->UpdateArrow();
  EXPECT_EQ(arrow->needExtend, -1);
  EXPECT_FLOAT_EQ(ext->position().x, kLeftLimit);
  EXPECT_NEAR(ext->eulerAngles().z, 30.f, 1e-4);

  // A line that stays in the field has no bounce line.
  Guide()->SetPosition(kLoaded);
  Guide()->SetEulerAngles({0, 0, 90});
  arrow->UpdateArrow();
  EXPECT_EQ(arrow->needExtend, 0);
  EXPECT_FALSE(ext->activeSelf());
  EXPECT_EQ(DotsShown(), std::vector<bool>(kDotsOnMainLine, true));
}

TEST_F(AimTest, GuideStopsAtTheBoard) {
  OpenScreen(1);
  Step();
  Bubble* target = board->GetBubbleAtGrid(3, 0);
  ASSERT_NE(target, nullptr);
  const engine::Vec3 t = target->gameObject()->position();
  // Straight up from 1.0 below it: the dot at 0.8 is within 0.25 and stops the line.
  Guide()->SetPosition(t - engine::Vec3{0, 1.0f, 0});
  Guide()->SetEulerAngles({0, 0, 90});
  arrow->UpdateArrow();
  std::vector<bool> expected(kDotsOnMainLine, false);
  for (int i = 0; i < 3; ++i) expected[static_cast<size_t>(i)] = true;
  EXPECT_EQ(DotsShown(), expected);
  EXPECT_TRUE(arrow->stopped);
  EXPECT_EQ(arrow->needExtend, 0);
  EXPECT_FALSE(arrow->extender->activeSelf());
}

// {level, bounce line length}
class BounceLineTest : public AimTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(BounceLineTest, IsLongFromTheLimitLevel) {
  const auto [level, length] = GetParam();
  OpenScreen(level);
  EXPECT_EQ(arrow->lengthExtend, length);
  EXPECT_EQ(static_cast<int>(arrow->extenderParts.size()), length);
}

INSTANTIATE_TEST_SUITE_P(Levels, BounceLineTest,
                         ::testing::Values(std::pair{kLimitLevel - 1, 2}, std::pair{kLimitLevel, 20}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.first); });

TEST_F(AimTest, DotsTakeOnlyColourIds) {
  OpenScreen(1);
  arrow->UpdateDotColor(4);
  for (int id : {0, 11, 19, 20, -1}) arrow->UpdateDotColor(id);
  EXPECT_EQ(arrow->currentID, 4);
  for (const auto* list : {&arrow->ArrowParts, &arrow->extenderParts})
    for (const auto& dot : *list) EXPECT_EQ(dot->GetComponent<engine::SpriteRenderer>()->sprite.name(), "dot_04");
}

}  // namespace
}  // namespace gameplaytest
