// SPDX-License-Identifier: MIT
// The play field ends at the HUD's lower edge: nothing of the board is drawn above it, at any
// window shape, and the tag under it counts the squirrels still hanging above.
#include <cstdint>
#include <vector>

#include "board/Bubble.h"
#include "board/IBubbleBoard.h"
#include "content/Layout.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UIText.h"
#include "gameplay/GameplayController.h"
#include "gameplay/SquirrelsAboveMarker.h"
#include "tests/content/ContentFixture.h"

namespace contenttest {
namespace {

// Rows [from, to) of a picture, as they are.
std::vector<uint32_t> Rows(const std::vector<uint32_t>& pixels, int width, int from, int to) {
  return {pixels.begin() + static_cast<std::ptrdiff_t>(from) * width,
          pixels.begin() + static_cast<std::ptrdiff_t>(to) * width};
}

TEST_F(ContentTest, NothingOfTheBoardIsDrawnAboveTheFieldsTopEdgeAtAnyWindowShape) {
  OpenGameScene(10);  // thirteen rows: the top ones hang above the edge once play is live
  Step(12 * 60);
  GameplayController* gc = GameplayController::Find();
  ASSERT_NE(gc, nullptr);
  ASSERT_TRUE(gc->gameStarted);
  // The HUD and the tag off, so the field itself is seen where they stand.
  engine().Find("HudCanvas")->SetActive(false);
  engine::GameObject* board = gc->_bubbleBoard->gameObject();

  const struct {
    int width, height;
    int top, viewHeight;  // the view's top row and height in the window
  } shapes[] = {{540, 960, 0, 960}, {1080, 1920, 0, 1920}, {1280, 720, 0, 720}, {540, 1200, 120, 960}};
  for (const auto& s : shapes) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    const int edge = s.top + s.viewHeight * static_cast<int>(content::layout::kFieldTopUi) / 960;
    std::vector<uint32_t> with, without;
    board->SetActive(true);
    ASSERT_TRUE(engine().render().RenderOffscreen(s.width, s.height, with));
    board->SetActive(false);
    ASSERT_TRUE(engine().render().RenderOffscreen(s.width, s.height, without));
    board->SetActive(true);
    EXPECT_TRUE(Rows(with, s.width, 0, edge) == Rows(without, s.width, 0, edge)) << "the board shows above the edge";
    EXPECT_FALSE(Rows(with, s.width, edge, edge + 4) == Rows(without, s.width, edge, edge + 4))
        << "the board is cut at the edge, not short of it";
  }
  EXPECT_EQ(Problems(), "");
}

TEST_F(ContentTest, TheTagCountsTheSquirrelsAboveTheEdgeWhileTheyAreThere) {
  OpenGameScene(10);
  Step(12 * 60);
  GameplayController* gc = GameplayController::Find();
  auto* marker = engine().FindObjectOfType<SquirrelsAboveMarker>();
  ASSERT_NE(marker, nullptr);
  auto& list = *gc->_bubbleBoard->getBubbleList();
  const float edge = marker->EdgeWorldY();
  EXPECT_NEAR(edge, content::layout::UiToWorld({0, content::layout::kFieldTopUi}).y, 1e-4f);
  const int above = SquirrelsAboveMarker::CountAbove(list, edge);
  ASSERT_GT(above, 0) << "level 10 hangs squirrels under the HUD once play is live";
  EXPECT_EQ(marker->shown(), above);
  EXPECT_TRUE(marker->tag->activeSelf());
  EXPECT_EQ(marker->txtCount->text, std::to_string(above));

  // A squirrel on its way out is no longer to be rescued.
  for (const auto& b : list)
    if (b && b->special == 1 && b->gameObject()->position().y > edge) {
      b->markedToKill = true;
      break;
    }
  Step();
  EXPECT_EQ(marker->shown(), above - 1);

  // The view raised to show the top: nothing is above the edge any more.
  engine::GameObject* view = engine().Find("Main Camera");
  view->localPosition.y += 4;
  Step();
  EXPECT_EQ(marker->shown(), 0);
  EXPECT_FALSE(marker->tag->activeSelf());
}

}  // namespace
}  // namespace contenttest
