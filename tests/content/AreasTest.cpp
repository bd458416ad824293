// SPDX-License-Identifier: MIT
// The launcher corner and the two touch areas: where aiming and swapping answer, and where
// they must not; shots from the launcher reach the board.
#include <string>

#include "board/Bubble.h"
#include "content/Layout.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "gameplay/GameplayController.h"
#include "tests/content/ContentFixture.h"

namespace contenttest {
namespace {

enum class Area { None, Aim, Swap };

TEST_F(ContentTest, TheAreasAnswerWhereTheyShouldAndNowhereElse) {
  OpenGameScene(3);
  Step(360);  // play is live: the queue is full and the view at rest
  const engine::Vec3 loaded = controller->parts.LoadedPosition->position();
  const engine::Vec3 waiting = controller->parts.WaitingPosition->position();
  const float r = Bubble::BUBBLE_RADIUS;
  const struct {
    const char* where;
    engine::Vec3 p;
    Area expect;
  } cases[] = {
      {"just above the launcher", loaded + engine::Vec3{0, 0.45f, 0}, Area::Aim},
      {"middle of the field", {0, 0, 0}, Area::Aim},
      {"under the top wall", {0, GameplayController::TopWall - 0.05f, 0}, Area::Aim},
      {"by the left wall", {GameplayController::LeftWall + 0.05f, 1, 0}, Area::Aim},
      {"by the right wall", {GameplayController::RightWall - 0.05f, 1, 0}, Area::Aim},
      {"low on the left, above the stump", {waiting.x, content::layout::kAimAreaBottom + 0.05f, 0}, Area::Aim},
      {"on the waiting bubble", waiting, Area::Swap},
      {"the waiting bubble's edge", waiting + engine::Vec3{r / 2, -r / 2, 0}, Area::Swap},
      {"on the loaded bubble", loaded, Area::None},
      {"under the launcher", loaded + engine::Vec3{0, -0.7f, 0}, Area::None},
      {"above the top wall, under the HUD", {0, GameplayController::TopWall + 0.1f, 0}, Area::None},
      {"the character", content::layout::kCharacterPosition + engine::Vec3{0, 0.5f, 0}, Area::None},
      {"the shots sign", content::layout::kShotsBoardPosition, Area::None},
      {"the left pillar", {-2.65f, 1, 0}, Area::None},
      {"the right pillar", {2.65f, 1, 0}, Area::None},
      {"the left pillar's foot", {-2.65f, content::layout::kAimAreaBottom + 0.05f, 0}, Area::None},
  };
  for (const auto& c : cases) {
    const bool aim = GameplayController::IsInside(c.p, controller->parts.touchableArea.get());
    const bool swap = GameplayController::IsInside(c.p, controller->parts.swapBubbleArea.get());
    EXPECT_EQ(aim, c.expect == Area::Aim) << c.where;
    EXPECT_EQ(swap, c.expect == Area::Swap) << c.where;
  }
}

TEST_F(ContentTest, AHangingOrFallingBubbleDoesNotHideTheAreas) {
  OpenGameScene(3);
  Step(360);
  // The waiting bubble's own collider sits right on the swap area.
  const engine::Vec3 waiting = controller->parts.WaitingPosition->position();
  ASSERT_TRUE(controller->_waitingBubble);
  EXPECT_TRUE(GameplayController::IsInside(waiting, controller->parts.swapBubbleArea.get()));
  EXPECT_TRUE(GameplayController::IsInside({0, 0, 0}, controller->parts.touchableArea.get()));
}

TEST_F(ContentTest, AShotFromTheLauncherFliesAndLandsOnTheBoard) {
  // Straight up, into a steep left bounce, and at the shallowest aim the area allows.
  const engine::Vec3 aims[] = {{-0.02f, 2, 0}, {-2.4f, -1, 0}, {2.38f, content::layout::kAimAreaBottom + 0.02f, 0}};
  for (const engine::Vec3& aim : aims) {
    SCOPED_TRACE("aim " + std::to_string(aim.x) + ", " + std::to_string(aim.y));
    OpenGameScene(1);
    Step(360);
    ASSERT_TRUE(controller->_loadedBubble);
    ASSERT_TRUE(GameplayController::IsInside(aim, controller->parts.touchableArea.get()));
    engine::Ref<Bubble> shot = controller->_loadedBubble;
    controller->ShootBubble(aim);
    // The shallowest aim zigzags between the walls for a few seconds.
    for (int i = 0; i < 600 && !controller->FlyingBubbles().empty(); ++i) Step();
    ASSERT_TRUE(controller->FlyingBubbles().empty());
    // It joined the board (or burst with the group it joined).
    EXPECT_TRUE(!shot || (!shot->isMoving && shot->gameObject()->tag == "bubble"));
  }
}

TEST_F(ContentTest, TappingTheWaitingBubbleSwapsTheQueue) {
  OpenGameScene(3);
  Step(360);
  ASSERT_TRUE(controller->_loadedBubble && controller->_waitingBubble);
  Bubble* wasLoaded = controller->_loadedBubble.get();
  Click(engine::Camera::main()->WorldToScreenPoint(controller->parts.WaitingPosition->position()));
  EXPECT_EQ(controller->_waitingBubble.get(), wasLoaded);
}

}  // namespace
}  // namespace contenttest
