// SPDX-License-Identifier: MIT
// The endless screen's danger warning and stage line, as a player sees and hears them: the
// warning comes up with the mass under the danger line, counts the seconds down with one tick
// each, hides while paused without losing its count, and goes the frame the mass is back above.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/UIText.h"
#include "gameplay/EndlessHud.h"
#include "tests/board/endless/EndlessFixture.h"

namespace endlesstest {
namespace {

class EndlessHudTest : public EndlessTest {
 protected:
  void SetUp() override {
    EndlessTest::SetUp();
    OpenEndless();
    Live();
    hud = engine::FindObjectOfType<EndlessHud>(true);
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->Warning && hud->txtCountdown && hud->DangerLine && hud->txtStageTarget && hud->sfxDangerTick);
  }
  size_t Ticks() const { return Plays("sfxDangerTick").size(); }
  bool WarningShown() const { return hud->Warning->activeSelf(); }

  EndlessHud* hud = nullptr;
};

TEST_F(EndlessHudTest, TheWarningCountsTheDangerDownAndGoesWhenTheMassIsBackAbove) {
  Step();
  EXPECT_FALSE(WarningShown());
  EXPECT_EQ(hud->txtStageTarget->text, "STAGE 1   TARGET 200000");
  EXPECT_EQ(hud->DangerLine->currentState(), "Calm");

  PlaceLowestAt(-1.01f);
  Step();
  EXPECT_TRUE(WarningShown());
  // Its first frame is already posed: the badge on its beat, the line throbbing.
  EXPECT_GT(hud->Warning->Find("Badge")->localScale.x, 1.1f);
  EXPECT_GT(hud->DangerLine->gameObject()->localScale.y, 1.5f);
  EXPECT_EQ(hud->DangerLine->currentState(), "Warning");
  EXPECT_EQ(hud->txtCountdown->text, "10");
  EXPECT_EQ(Ticks(), 1u);
  // One tick and one number down for each second of the timer.
  Step(60);
  EXPECT_EQ(hud->txtCountdown->text, "9");
  EXPECT_EQ(Ticks(), 2u);
  Step(3 * 60);
  EXPECT_EQ(hud->txtCountdown->text, "6");
  EXPECT_EQ(Ticks(), 5u);

  // A pause hides it; it comes back where it stood, without an extra tick.
  controller->gamePaused = true;
  Step(120);
  EXPECT_FALSE(WarningShown());
  controller->gamePaused = false;
  Step();
  EXPECT_TRUE(WarningShown());
  EXPECT_EQ(hud->txtCountdown->text, "6");
  EXPECT_EQ(Ticks(), 5u);

  RemoveRow(0);  // the low bubbles burst: the mass is back above the line
  Step();
  EXPECT_FALSE(WarningShown());
  EXPECT_EQ(hud->DangerLine->currentState(), "Calm");
  Step(120);
  EXPECT_EQ(Ticks(), 5u);
}

TEST_F(EndlessHudTest, TheCountdownShowsWholeSecondsFromTenToOne) {
  const struct {
    float timer;
    int shown;
  } cases[] = {{10.f, 10}, {9.99f, 10}, {9.f, 9}, {0.5f, 1}, {0.01f, 1}, {0.f, 1}};
  for (const auto& c : cases) EXPECT_EQ(EndlessHud::SecondsShown(c.timer), c.shown) << c.timer;
}

TEST_F(EndlessHudTest, ADefeatByTheDangerLineTakesTheWarningDown) {
  PlaceLowestAt(-1.01f);
  Step(10 * 60 + 2);
  EXPECT_TRUE(controller->gameEnded);
  EXPECT_FALSE(WarningShown());
}

}  // namespace
}  // namespace endlesstest
