// SPDX-License-Identifier: MIT
// The level map on the real content: the numbering of its buttons (with more and fewer than
// fifty), what the buttons and the star counter show, the play dialog and the back key, the
// swipe with its inertia and the desktop's wheel and keys, the squirrel icon's glide after a
// victory with the next level's dialog after it, and Play.
#include <gmock/gmock.h>

#include <cmath>

#include "data/GlobalData.h"
#include "data/PlayerPrefs.h"
#include "data/SavedRecords.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Controls.h"
#include "engine/render/Screen.h"
#include "engine/render/UIButton.h"
#include "engine/render/UIFocusRing.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "engine/render/TextMesh.h"
#include "engine/render/WorldButton.h"
#include "menus/BranchPairSetup.h"
#include "menus/MapVisit.h"
#include "menus/LevelSelectController.h"
#include "menus/SelectLevel.h"
#include "services/DesktopToast.h"
#include "tests/menus/MenuFixture.h"
#include "tests/support/ClassState.h"
#include "tests/support/PanelOpening.h"

namespace menutest {
namespace {

using LevelMapTest = MenuTest;
using Map = LevelSelectController;

std::vector<SelectLevel*> Buttons(engine::Engine& e, bool includeHidden) {
  return e.FindObjectsOfType<SelectLevel>(includeHidden);
}

int Clickable(engine::Engine& e) {
  int n = 0;
  for (SelectLevel* b : Buttons(e, false)) n += b->clickable() ? 1 : 0;
  return n;
}

SelectLevel* Button(engine::Engine& e, int level) {
  for (SelectLevel* b : Buttons(e, false))
    if (b->ID == level) return b;
  return nullptr;
}

TEST_F(LevelMapTest, ButtonsAreNumberedAlongThePathAndExtrasHidden) {
  OpenMap(53);
  UntilMapReady();
  EXPECT_TRUE(map()->FinishedSetup);
  const auto shown = Buttons(engine(), false);
  ASSERT_EQ(shown.size(), 50u);
  // Path order is creation order: each level stands higher up the map than the one before.
  for (int level = 2; level <= 50; ++level)
    EXPECT_GT(Button(engine(), level)->gameObject()->position().y,
              Button(engine(), level - 1)->gameObject()->position().y);
  EXPECT_EQ(Buttons(engine(), true).size(), 53u);
}

TEST_F(LevelMapTest, FewerThanFiftyButtonsNeverLeaveTheLoadingBar) {
  OpenMap(47);
  Step(5 * kSeconds);
  EXPECT_FALSE(map()->FinishedSetup);
  EXPECT_TRUE(map()->loading());
  EXPECT_TRUE(map()->LoadingCanvas->activeSelf());
  EXPECT_NEAR(map()->LoadingBar->fillAmount, 47.f / 50.f, 0.011f);
  // Nothing answers while loading, not even the back key.
  BackKey();
  Step(2);
  EXPECT_EQ(engine().activeScene(), "TestMap");
}

TEST_F(LevelMapTest, NewInstallationOpensLevelOneOnly) {
  OpenMap();
  UntilMapReady();
  EXPECT_EQ(Clickable(engine()), 1);
  EXPECT_EQ(map()->StarCounterDisplay->text, "0/150");
  EXPECT_TRUE(Button(engine(), 1)->StarContainer->activeSelf());
  EXPECT_FALSE(Button(engine(), 2)->StarContainer->activeSelf());
  EXPECT_TRUE(Button(engine(), 2)->LockedMark->activeSelf());
  // The icon stands above the highest open level on a first visit.
  const engine::Vec3 icon = map()->SquirrelIcon->position();
  const engine::Vec3 one = Button(engine(), 1)->gameObject()->position();
  EXPECT_NEAR(icon.y, one.y + Map::ICON_OFFSET, 1e-4);
  EXPECT_FALSE(engine::PressPointOf(engine(), "Select2").has_value());
}

TEST_F(LevelMapTest, StarsOfOpenLevelsAddUpOnTheCounter) {
  Unlock(12, {3, 2, 3, 1, 0, 3, 2, 2, 3, 3, 1, 2});
  Utilities::PlayerPrefs::SetInt(SavedRecords::LevelStarKey(20), 3);  // locked: not counted
  OpenMap();
  UntilMapReady();
  EXPECT_EQ(Clickable(engine()), 12);
  EXPECT_EQ(map()->StarCounterDisplay->text, "25/150");
  SelectLevel* four = Button(engine(), 4);
  EXPECT_TRUE(four->Stars[0]->activeSelf());
  EXPECT_FALSE(four->Stars[1]->activeSelf());
  EXPECT_EQ(map()->HighestButton.get(), Button(engine(), 12)->gameObject());
}

TEST_F(LevelMapTest, DialogShowsTheQueuedLevelAndTheBackKeyOnlyClosesIt) {
  Unlock(12, {0, 0, 0, 0, 2});
  Utilities::PlayerPrefs::SetInt(SavedRecords::LevelHighScoreKey(5), 43210);
  OpenMap();
  ASSERT_TRUE(Press("Select5"));
  Step();
  EXPECT_TRUE(map()->dialogShown());
  EXPECT_EQ(map()->LevelText->text, "05");
  EXPECT_EQ(map()->HighScoreText->text, "43210");
  EXPECT_TRUE(map()->HighestStars[1]->activeSelf());
  EXPECT_FALSE(map()->HighestStars[2]->activeSelf());
  EXPECT_EQ(Utilities::PlayerPrefs::GetInt(SavedRecords::kLastVisitedLevel, 0), 5);
  EXPECT_EQ(SavedRecords::LastVisit(), 5);

  BackKey();
  Step();
  EXPECT_FALSE(map()->dialogShown());
  EXPECT_EQ(engine().activeScene(), "TestMap");
  BackKey();
  Step(2);
  EXPECT_EQ(engine().activeScene(), "HomeScene");
}

TEST_F(LevelMapTest, ThePlayDialogOpensOnItsFirstKey) {
  Unlock(3);
  OpenMap();
  UntilMapReady();
  Step(kSeconds);  // the map's own fade-in is over
  EXPECT_TRUE(testing_support::OpensOnItsFirstKey(engine(), *map()->ConfirmPlayMenu, "CanvasScaleUp",
                                                  [this] { ASSERT_TRUE(Press("Select2")); }));
}

TEST_F(LevelMapTest, QueuedLevelsAreKeptOnTheMap) {
  OpenMap();
  UntilMapReady();
  for (const auto& [asked, shown] : std::vector<std::pair<int, const char*>>{{51, "50"}, {12, "12"}, {0, "01"}}) {
    map()->ShowPlayDialog(asked);
    Step();
    EXPECT_EQ(map()->LevelText->text, shown) << asked;
    map()->ClosePlayDialog();
  }
}

// A drag of the pointer from `from` by `dy` drawable pixels (upwards when negative), in steps.
void Drag(MenuTest& t, engine::Engine& e, engine::Vec2 from, float dy, int steps = 6) {
  e.input().QueuePointerDown(from);
  e.Step();
  for (int i = 1; i <= steps; ++i) {
    e.input().QueuePointerMove({from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(steps)});
    e.Step();
  }
  e.input().QueuePointerUp({from.x, from.y + dy});
  e.Step();
  (void)t;
}

TEST_F(LevelMapTest, SwipesScrollAgainstTheFingerWithInertiaPastOneUnit) {
  OpenMap();
  UntilMapReady();
  const float unit = engine().screen().viewport.h / Map::kDragUnitsPerScreen;  // pixels per world unit
  struct Case {
    float startY, dragUnits, endY, velocity;
  } cases[] = {
      {5.f, 1.f, 6.f, 0.f},                              // finger down by one unit: the view climbs one, no drift
      {5.f, -1.f, 4.f, 0.f},   {5.f, 2.f, 7.f, 0.2f},    // beyond one unit the view drifts on
      {5.f, -2.f, 3.f, -0.2f}, {9.f, 4.f, 10.5f, 0.2f},  // held at the top end
      {2.f, -4.f, 0.f, -0.2f},                           // and at the bottom
      {1.f, -4.f, 0.f, 0.f},                             // where a move of exactly one unit leaves no drift
  };
  for (const Case& c : cases) {
    map()->ScrollTo(c.startY);
    map()->velocity = 0;
    Drag(*this, engine(), {270, 300}, c.dragUnits * unit);
    EXPECT_NEAR(map()->viewY(), c.endY, 1e-3) << c.dragUnits;
    EXPECT_FLOAT_EQ(map()->velocity, c.velocity) << c.dragUnits;
  }
  // A fling from the middle drifts at most 1.8 units further, in shrinking steps.
  map()->ScrollTo(3);
  Drag(*this, engine(), {270, 300}, 2 * unit);
  const float released = map()->viewY();
  Step(3 * kSeconds);
  EXPECT_NEAR(map()->viewY() - released, 1.8f, 0.05f);
  // The back button rides with the view; the far sky drifts less than the map.
  EXPECT_NEAR(map()->BackButton->position().y, map()->viewY() + map()->backButtonDisplacement, 1e-4);
  const float bg = map()->BackgroundContainer->position().y;
  EXPECT_NEAR(bg, map()->viewY() + map()->viewY() / 10.5f * (map()->maxBg - map()->minBg), 1e-3);
}

TEST_F(LevelMapTest, WheelAndKeysScrollThroughTheSameStep) {
  OpenMap();
  UntilMapReady();
  map()->ScrollTo(5);
  engine().input().QueueWheel(2);
  Step();
  EXPECT_NEAR(map()->viewY(), 5 + 2 * Map::kWheelStep, 1e-4);
  // An arrow key brings up the focus ring on the open level, and the view goes to it.
  engine().input().QueueKey(engine::Key::Down);
  Step();
  EXPECT_LE(Button(engine(), 1)->gameObject()->position().y,
            map()->viewY() + engine::Camera::main()->orthographicSize - Map::kKeepInViewMargin + 1e-4f);
  EXPECT_LT(map()->viewY(), 5 + 2 * Map::kWheelStep);
  map()->ScrollTo(5);
  engine().input().QueueKey(engine::Key::PageUp);
  Step();
  EXPECT_FLOAT_EQ(map()->viewY(), map()->maxCam);
  engine().input().QueueKey(engine::Key::PageDown);
  Step();
  engine().input().QueueKey(engine::Key::PageDown);
  Step();
  EXPECT_FLOAT_EQ(map()->viewY(), map()->minCam);
}

// The keys walk the open levels: the ring starts on the newest, Down takes it down the path
// with the view following it past the screen's edge, Enter opens that level's dialog.
TEST_F(LevelMapTest, TheKeysFocusRingWalksTheOpenLevelsAndTheViewFollowsIt) {
  Unlock(24);
  OpenMap();
  UntilMapReady();
  auto* ring = engine().FindObjectOfType<engine::UIFocusRing>();
  ASSERT_NE(ring, nullptr);
  auto focusedLevel = [&] {
    for (SelectLevel* b : Buttons(engine(), false))
      if (b->gameObject() == ring->focused()) return b->ID;
    return 0;
  };
  engine().input().QueueKey(engine::Key::Tab);
  Step();
  EXPECT_TRUE(ring->ringShown());
  EXPECT_EQ(focusedLevel(), 24);
  const float half = engine::Camera::main()->orthographicSize;
  const float start = map()->viewY();
  int lowest = 24;
  for (int press = 0; press < 40 && lowest > 1; ++press) {
    const float view = map()->viewY();
    engine().input().QueueKey(engine::Key::Down);
    Step();
    const int level = focusedLevel();
    ASSERT_GT(level, 0) << "press " << press << " left the levels";
    ASSERT_LE(level, lowest + 1) << "Down went up the path";
    lowest = std::min(lowest, level);
    EXPECT_LE(std::fabs(ring->focused()->position().y - map()->viewY()), half - 0.5f)
        << "level " << level << " is out of view";
    EXPECT_LE(map()->viewY(), view + 1e-4f) << "Down scrolled up";
  }
  EXPECT_EQ(lowest, 1);
  EXPECT_LT(map()->viewY(), start - 2.f) << "the view never followed";
  engine().input().QueueKey(engine::Key::Enter);
  Step(2);
  EXPECT_EQ(map()->QueuedLevel, 1);
  EXPECT_TRUE(map()->ConfirmPlayMenu->activeSelf());
}

TEST_F(LevelMapTest, AfterWinningLevelSevenTheIconGlidesToEightThenItsDialogOpens) {
  Unlock(8, {3, 3, 3, 3, 3, 3, 2});
  // What the game screen leaves after the win and its next-level button.
  MapVisit& visit = MapVisit::Give(engine());
  visit.NewUnlockedLevel = 8;
  visit.dialogLevel = 8;
  OpenMap();
  while (map()->loading()) Step();
  const engine::Vec3 lift{0, Map::ICON_OFFSET, 0};
  const engine::Vec3 seven = Button(engine(), 7)->gameObject()->position() + lift;
  const engine::Vec3 eight = Button(engine(), 8)->gameObject()->position() + lift;
  Step();
  EXPECT_NEAR(map()->SquirrelIcon->position().x, seven.x, 0.1f);
  EXPECT_FALSE(map()->FinishedMoveSquirrelIcon);
  EXPECT_FALSE(map()->dialogShown());
  Step(kSeconds / 2);
  // Half-way, the view following it.
  const engine::Vec3 mid = map()->SquirrelIcon->position();
  EXPECT_NEAR(mid.x, (seven.x + eight.x) / 2, 0.1f);
  EXPECT_NEAR(map()->viewY(), std::clamp(mid.y, map()->minCam, map()->maxCam), 1e-4);
  Step(kSeconds / 2 + 2);
  EXPECT_NEAR(map()->SquirrelIcon->position().x, eight.x, 1e-4);
  EXPECT_NEAR(map()->SquirrelIcon->position().y, eight.y, 1e-4);
  EXPECT_FALSE(map()->dialogShown());  // not before the glide's 1.1 s are over
  Step(6);
  EXPECT_TRUE(map()->dialogShown());
  EXPECT_EQ(map()->LevelText->text, "08");
  EXPECT_EQ(SavedRecords::LastVisit(), 8);
  EXPECT_EQ(map()->NewUnlockedLevel, -1);
  EXPECT_EQ(MapVisit::Pending(engine()), nullptr);  // the note is used up
}

TEST_F(LevelMapTest, PlayWaitsASecondThenStartsTheLevel) {
  Unlock(3);
  OpenMap();
  ASSERT_TRUE(Press("Select3"));
  ASSERT_TRUE(Press("PlayGame"));
  EXPECT_TRUE(map()->Loading->activeSelf());
  EXPECT_FALSE(map()->PlayButton->interactable);
  Step(kSeconds - 4);
  EXPECT_NE(engine().activeScene(), "GameScene");
  Step(4);
  EXPECT_EQ(engine().activeScene(), "GameScene");
  EXPECT_EQ(GlobalData::GetCurrentLevel(), 3);
  EXPECT_EQ(GlobalData::gameMode, GlobalData::PUZZLE_MODE);
}

TEST_F(LevelMapTest, ADragStartedOnALevelButtonScrollsAndSelectsNothing) {
  Unlock(20);
  OpenMap();
  UntilMapReady();
  const auto at = engine::PressPointOf(engine(), "Select20");
  ASSERT_TRUE(at);
  Drag(*this, engine(), *at, 150);
  EXPECT_FALSE(map()->needShowPlayDialog);
  EXPECT_FALSE(map()->dialogShown());
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

// The game screen's note rides across a visit of the home screen, is shown by one visit of
// the map only, and a new game clears it.
TEST_F(LevelMapTest, AnUnlockNoteIsShownByTheNextVisitOnly) {
  Unlock(8);
  MapVisit::Give(engine()).NewUnlockedLevel = 8;
  Open("HomeScene");
  Step(kSeconds);
  ASSERT_NE(MapVisit::Pending(engine()), nullptr);
  OpenMap();
  while (map()->loading()) Step();
  Step();
  EXPECT_FALSE(map()->FinishedMoveSquirrelIcon) << "the first visit glides to level 8";
  Step(2 * kSeconds);
  EXPECT_EQ(SavedRecords::LastVisit(), 8);

  const engine::Vec3 eight = Button(engine(), 8)->gameObject()->position();
  OpenMap();
  UntilMapReady();
  EXPECT_TRUE(map()->FinishedMoveSquirrelIcon) << "a second visit does not glide again";
  EXPECT_NEAR(map()->SquirrelIcon->position().y, eight.y + LevelSelectController::ICON_OFFSET, 1e-4);

  MapVisit::Give(engine()).NewUnlockedLevel = 5;
  MapVisit::Forget(engine());
  EXPECT_EQ(MapVisit::Pending(engine()), nullptr);
  MapVisit::Give(engine()).dialogLevel = 3;  // a note given again after a forgotten one
  ASSERT_NE(MapVisit::Pending(engine()), nullptr);
  EXPECT_EQ(MapVisit::Pending(engine())->NewUnlockedLevel, -1);
}

TEST_F(LevelMapTest, AnUnlockNoteWithoutItsButtonsPlacesTheIconAsUsual) {
  Unlock(4);
  MapVisit::Give(engine()).NewUnlockedLevel = 60;
  OpenMap();
  UntilMapReady();
  const engine::Vec3 four = Button(engine(), 4)->gameObject()->position();
  EXPECT_NEAR(map()->SquirrelIcon->position().y, four.y + LevelSelectController::ICON_OFFSET, 1e-4);
  EXPECT_TRUE(map()->FinishedMoveSquirrelIcon);
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

TEST_F(LevelMapTest, TouchesScrollTheMapWhenThePointerIsIdle) {
  OpenMap();
  UntilMapReady();
  map()->ScrollTo(5);
  const float unit = engine().screen().viewport.h / Map::kDragUnitsPerScreen;
  engine().input().QueueTouch(0, engine::TouchPhase::Began, {270, 300});
  Step();
  engine().input().QueueTouch(0, engine::TouchPhase::Moved, {270, 300 + 3 * unit});
  Step();
  EXPECT_NEAR(map()->viewY(), 8, 1e-3);  // the finger went down three units: the view climbed three
  engine().input().QueueTouch(0, engine::TouchPhase::Ended, {270, 300 + 3 * unit});
  Step();
  EXPECT_FLOAT_EQ(map()->velocity, Map::kFlingVelocity);
  EXPECT_FALSE(map()->isSwiping);
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

TEST_F(LevelMapTest, ALockedLevelShakesAndSaysWhichLevelOpensIt) {
  Unlock(3);
  OpenMap();
  UntilMapReady();
  SelectLevel* five = Button(engine(), 5);
  ASSERT_TRUE(five->LockedMark->activeSelf());
  const engine::Vec2 at = engine::Camera::main()->WorldToScreenPoint(five->gameObject()->position());
  engine().input().QueuePointerDown(at);
  Step();
  engine().input().QueuePointerUp(at);
  Step(3);
  EXPECT_EQ(Count("toast:Win level 4 to open this one"), 1);
  EXPECT_NE(five->LockedMark->localEulerAngles.z, 0.f);  // shaking
  // The stone shows its number; the toast leaves the home button free.
  ASSERT_TRUE(five->LockedNumber);
  EXPECT_EQ(five->LockedNumber->text, "5");
  EXPECT_TRUE(five->LockedNumber->gameObject()->activeInHierarchy());
  ASSERT_NE(DesktopToast::Find(), nullptr);
  auto* box = DesktopToast::Find()->gameObject()->Find("Box")->GetComponent<engine::UIRect>();
  const engine::Rect toast = box->GetScreenRect();
  const engine::Vec2 home = engine::Camera::main()->WorldToScreenPoint(map()->BackButton->position());
  const float half = 0.8f / 2 * static_cast<float>(engine().screen().windowHeight) / 10;  // the button's half size
  EXPECT_TRUE(home.y + half < toast.y || home.y - half > toast.y + toast.h)
      << "toast " << toast.y << ".." << toast.y + toast.h << ", home button " << home.y - half << ".." << home.y + half;
  EXPECT_FALSE(map()->needShowPlayDialog);
  EXPECT_FALSE(map()->dialogShown());
}

}  // namespace
}  // namespace menutest

namespace menutest {
namespace {

TEST(LevelGoalTest, TheDialogSaysWhatTheLevelAsks) {
  testing_support::ForgetClassWideState();
  ASSERT_TRUE(GlobalData::LoadLevelData());
  EXPECT_EQ(LevelSelectController::GoalLine(1), "Save 1 squirrel in 20 shots");
  // The late levels' extra shots are counted, as the game gives them.
  const int squirrels = GlobalData::LevelRequire.at(40);
  EXPECT_EQ(LevelSelectController::GoalLine(40),
            "Save " + std::to_string(squirrels) + " squirrels in " +
                std::to_string(GlobalData::StarTarget.at(40)[0] + GlobalData::EXTRA_SHOTS) + " shots");
  EXPECT_EQ(LevelSelectController::GoalLine(51), "");
  testing_support::ForgetClassWideState();
}

}  // namespace
}  // namespace menutest
