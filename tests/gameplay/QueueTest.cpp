// SPDX-License-Identifier: MIT
// The controller's creation step, opening, queue and display on the fixture screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AudioHelper.h"
#include "audio/BaseManager.h"
#include "data/BubbleIds.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "gameplay/LittleSquirrelController.h"
#include "menus/MapVisit.h"
#include "menus/MovingQueue.h"
#include "tests/gameplay/GameScreenFixture.h"

namespace gameplaytest {
namespace {

// Checks the game controller from the creation of its screen to a running queue: counters, labels,
// character and music first, then the pan, ready-go and start of play, then how queue bubbles are
// made, recoloured and swapped. Tests that need other rules, preferences or globals set them
// before OpenScreen, because creation reads them. From there time moves in stepped frames of 1/60
// s, and the results are read from the controller, board, guide and camera that the fixture points
// to. Tests that use the loaded bubble first go through RunOpening and WaitForLoadedBubble.
constexpr const char* kTwoColours = ". 1 1 2 2 1 1 2 2 1 1";

// Level 1 is a single row: column 0 empty, then six bubbles of colour 1 and four of colour 2. A
// queue that draws from the board can therefore only hold 1 or 2.
class QueueTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    WriteLevel(1, true, {kTwoColours});
  }
  // Takes every bubble of colour `id` off the board, as a burst would.
  void ClearColour(int id) {
    // Destroying the objects is only half of it: their entries are erased too, in a second pass,
    // so that the list does not shrink while it is being walked. Null entries are skipped by both
    // passes and stay.
    auto& list = board->_bubbleList;
    for (auto& ref : list)
      if (ref && ref->ID == id) engine::Destroy(ref->gameObject());
    std::erase_if(list, [id](const engine::Ref<Bubble>& r) { return r && r->ID == id; });
  }
  // Reads the first dot as a sample of the whole guide. The screen must be open, since ArrowParts
  // has no front element before its dots exist.
  std::string DotSprite() const {
    engine::GameObject* dot = arrow->ArrowParts.front().get();
    return dot->GetComponent<engine::SpriteRenderer>()->sprite.name();
  }
};

// ---------------------------------------------------------------- creation

// {level, shots}
class ExtraShotsTest : public QueueTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

// The pairs sit on both sides of the threshold: 39 keeps the fixture's 30 shots, 40 gets 30 + 15 =
// 45. Level 50 is the last one the fixture writes rules for.
TEST_P(ExtraShotsTest, LevelFortyAndUpGetFifteenMoreShots) {
  const auto [level, expected] = GetParam();
  // SetUp writes only level 1, so each tested level needs its own file before the screen opens.
  WriteLevel(level, true, {kTwoColours});
  OpenScreen(level);
  // The board is still empty, so the creation step's queue request made nothing.
  EXPECT_EQ(controller->scoring.RemainBubbleShoot, expected);
  EXPECT_FALSE(controller->_waitingBubble);
}

INSTANTIATE_TEST_SUITE_P(Levels, ExtraShotsTest,
                         ::testing::Values(std::pair{39, 30}, std::pair{40, 45}, std::pair{50, 45}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.first); });

TEST_F(QueueTest, CreationSetsCountersMarkersLabelsAndTheUnlockNote) {
  requiredSquirrels = 5;
  starScores = {300, 600, 1000};
  WriteRules();
  // Leaves an unlock note for creation to use up; Pending must then return null, or the note would
  // still be there after this game.
  MapVisit::Give(engine_->get()).NewUnlockedLevel = 7;
  OpenScreen(1);

  EXPECT_EQ(controller->scoring.RequiredSquirrel, 5);
  EXPECT_EQ(controller->scoring.StarTargets, (std::array<int, 3>{300, 600, 1000}));
  // Divisor 1000 + 150: the markers sit at 115 % of the three-star score.
  const float expected[] = {69.39f, 138.78f, 231.30f};
  // The three positions share one scale of 266 units for the full bar: 300 / 1150 x 266 = 69.39,
  // 600 / 1150 x 266 = 138.78 and 1000 / 1150 x 266 = 231.30.
  for (int i = 0; i < 3; ++i)
    EXPECT_NEAR(controller->parts.hud.StarTargetFlags[static_cast<size_t>(i)]
                    ->GetComponent<engine::UIRect>()
                    ->anchoredPosition.x,
                expected[i], 0.01f);
  for (const auto& label : controller->parts.hud.txtLevelLabels) EXPECT_EQ(label->text, "1");
  EXPECT_EQ(controller->parts.hud.txtCounter->text, "0/5");
  EXPECT_EQ(MapVisit::Pending(engine_->get()), nullptr);
  EXPECT_FALSE(controller->gameStarted);
  EXPECT_FALSE(controller->allLoadingDone);
  // The guide's dots exist from the start; the bounce line is short below the limit level.
  EXPECT_EQ(static_cast<int>(arrow->ArrowParts.size()), kDotsOnMainLine);
  EXPECT_EQ(arrow->lengthExtend, 2);
}

// {saved "select", the character shown (none for a value out of range)}
class ChosenCharacterTest : public QueueTest, public ::testing::WithParamInterface<std::pair<int, const char*>> {};

TEST_P(ChosenCharacterTest, IsShown) {
  const auto [select, shown] = GetParam();
  // The choice has to be saved before the screen opens, as the character is picked during
  // creation.
  engine::Prefs::SetInt("select", select);
  OpenScreen(1);
  int visible = 0;
  // Goes through all ten characters instead of only the chosen one, so that a second one left
  // active would fail the count.
  for (int i = 0; i < 10; ++i) {
    engine::GameObject* animal = controller->CharacterObject(i);
    if (animal->activeSelf()) {
      ++visible;
      EXPECT_EQ(animal->name, shown);
    }
  }
  EXPECT_EQ(visible, shown ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Selections, ChosenCharacterTest,
                         ::testing::Values(std::pair<int, const char*>{0, "PlayerSquirrel"},
                                           std::pair<int, const char*>{9, "PlayerSheep"},
                                           std::pair<int, const char*>{12, nullptr}),
                         [](const auto& info) { return "Select" + std::to_string(info.param.first); });

TEST_F(QueueTest, GameMusicTakesOverFromTheMenuMusic) {
  BaseManager* sounds = BaseManager::GetInstance();
  // Puts menu music in place as if the player came from the menu; without it there would be
  // nothing for the game music to take over from.
  BaseManager::globalMenuMusic =
      AudioHelper::CreateGetFadeAudioObject(sounds->menuMusic, true, sounds->fadeClip, "Audio-MenuMusic");
  OpenScreen(1);
  ASSERT_TRUE(BaseManager::globalGameMusic);
  EXPECT_EQ(BaseManager::globalGameMusic->name, "Audio-GameMusic");
  EXPECT_TRUE(BaseManager::globalGameMusic->keptAcrossLoads());
  EXPECT_EQ(BaseManager::globalGameMusic->GetComponent<engine::AudioSource>()->clip, sounds->gameMusic);
  // The menu music plays its one-second fade backwards, then goes, even when a skip of the
  // opening stops the controller's own sequences on the way.
  controller->StopAllSequences();
  // After 30 frames (0.5 s) the fade is half done and the object must still exist; after 70 (1.17
  // s) the one-second fade is over and it must be gone.
  Step(30);
  EXPECT_TRUE(BaseManager::globalMenuMusic);
  Step(40);
  EXPECT_FALSE(BaseManager::globalMenuMusic);

  // A second game screen keeps the game music that is playing.
  engine::GameObject* music = BaseManager::globalGameMusic.get();
  // The first screen is destroyed and a frame passes before the second opens, so the music can
  // only be the same object if it outlives its screen.
  screen->SetActive(false);
  engine::Destroy(screen);
  Step();
  OpenScreen(1);
  EXPECT_EQ(BaseManager::globalGameMusic.get(), music);
}

TEST_F(QueueTest, EndlessModeSetsUpTheLongBarAndHidesThePuzzlePanels) {
  // A leftover entry from an earlier game, here a null one, shows that creation empties this
  // shared list.
  LittleSquirrelController::publicList.emplace_back(nullptr);
  OpenScreen(3, GlobalData::ENDLESS_MODE);
  EXPECT_TRUE(LittleSquirrelController::publicList.empty());
  // Endless play has neither a squirrel goal nor a shot limit, and both counters say so with -1.
  EXPECT_EQ(controller->scoring.RequiredSquirrel, -1);
  EXPECT_EQ(controller->scoring.RemainBubbleShoot, -1);
  EXPECT_FALSE(controller->parts.hud.BubbleRemainBoard->activeSelf());
  EXPECT_FALSE(controller->parts.hud.SquirrelCounter->activeSelf());
  EXPECT_TRUE(controller->parts.hud.HUDBGEndless->activeSelf());
  EXPECT_TRUE(controller->parts.hud.SplitBar->activeSelf());
  EXPECT_FALSE(controller->parts.hud.txtGem->gameObject()->activeSelf());
  EXPECT_EQ(controller->parts.hud.RECT_ScoreBoard->anchoredPosition, (engine::Vec2{-134, -16}));
  EXPECT_EQ(controller->parts.hud.RECT_StarBar->anchoredPosition, (engine::Vec2{-122, -52}));
  EXPECT_EQ(controller->parts.hud.RECT_StarRealBar->sizeDelta, (engine::Vec2{470, 12.8f}));
  EXPECT_EQ(controller->parts.hud.RECT_StarRealBar->gameObject()->GetComponent<engine::UIImage>()->sprite,
            engine::Sprite("starbar_fill_long"));
  for (const auto& flag : controller->parts.hud.StarTargetFlags) EXPECT_FALSE(flag->activeSelf());
  // The first stage runs from 0 to 200000; the star bar fills between these two scores.
  EXPECT_EQ(controller->scoring.EndlessLastScore, 0);
  EXPECT_EQ(controller->scoring.EndlessTargetScore, 200000);
  EXPECT_EQ(arrow->lengthExtend, 8);
  for (const auto& label : controller->parts.hud.txtLevelLabels) EXPECT_EQ(label->text, "3");
  // With no goal to show, the counter is the bare number, "4", where puzzle play shows a pair such
  // as "0/5".
  controller->scoring.CurrentSquirrel = 4;
  controller->UpdateHUD();
  EXPECT_EQ(controller->parts.hud.txtCounter->text, "4");
}

// ---------------------------------------------------------------- opening

class OpeningTest : public QueueTest {
 protected:
  static constexpr int kRows = 21;  // a 3.15 s pan
  void SetUp() override {
    QueueTest::SetUp();
    // Written after the base SetUp, so it replaces the one-row level 1 with one tall enough to pan
    // over.
    WriteTallLevel(1, kRows);
  }
  // Steps until `done` holds; returns the frame it first held in.
  template <class Pred>
  long long StepUntil(Pred done, int maxFrames = 600) {
    // Tests before it steps, so a condition that already holds returns the current frame and costs
    // none.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return Frame();
      Step();
    }
    // ADD_FAILURE is used because the fatal macros need a function returning void. The test
    // therefore carries on with -1 as the frame.
    ADD_FAILURE() << "condition never held";
    return -1;
  }
};

TEST_F(OpeningTest, ViewPansDownTheBoardThenReadyGoThenPlay) {
  OpenScreen(1);
  // The board raised the view to show its top: 0.425 x 20 - 0.2 - 3.
  EXPECT_NEAR(camera->position().y, 5.3f, 1e-4);
  const long long begun = StepUntil([&] { return controller->allLoadingDone; });

  // 0.5 s still, then 3.15 s of pan at constant speed.
  Step(30);
  EXPECT_NEAR(camera->position().y, 5.3f, 0.1f);
  // Half of the 3.15 s pan is 94.5 frames, so 95 bring the view to about 2.65. It moves roughly
  // 0.028 units a frame, which makes the 0.1 tolerance worth some three frames.
  Step(95);
  EXPECT_NEAR(camera->position().y, 5.3f / 2, 0.1f);
  EXPECT_TRUE(Plays("sfxReadyGo").empty());

  const long long readyGo = StepUntil([&] { return !Plays("sfxReadyGo").empty(); });
  // Still time plus pan: 0.5 + 0.15 x 21 = 3.65 s, or 219 frames, give or take three.
  EXPECT_NEAR(static_cast<double>(readyGo - begun) / 60, 0.5 + 0.15 * kRows, 3.0 / 60);
  EXPECT_FLOAT_EQ(camera->position().y, 0.f);
  EXPECT_EQ(controller->parts.ReadyGoText->GetComponent<engine::Animator>()->currentState(), "ReadyGoAppear");
  EXPECT_FALSE(controller->gameStarted);
  EXPECT_FALSE(controller->_waitingBubble);

  // Ready-go holds play back for another 30 frames. The queue's first bubble must be there in the
  // same frame in which play goes live, not one later.
  const long long live = StepUntil([&] { return controller->gameStarted; });
  EXPECT_NEAR(static_cast<double>(live - readyGo) / 60, 0.5, 1.5 / 60);
  EXPECT_TRUE(controller->_waitingBubble);
}

TEST_F(OpeningTest, PressInsideTheAimingAreaSkipsThePanPressOutsideDoesNot) {
  OpenScreen(1);
  StepUntil([&] { return controller->allLoadingDone; });
  Step(30 + 60);  // one second into the pan

  // Below the aiming area: no skip.
  PointerDown({0, kAreaBottom - 0.5f, 0});
  Step();
  PointerUp({0, kAreaBottom - 0.5f, 0});
  Step();
  EXPECT_FALSE(controller->startGamePhase1Ended);

  PointerDown({0, 1, 0});
  Step();
  EXPECT_TRUE(controller->startGamePhase1Ended);
  const long long skipped = Frame();
  // What is left of the pan runs 2.5 times as fast. With 1.05 s already moved, for example, the
  // other 2.1 s take 0.84 s. TimeMoved is read in the skipping frame, before more of the pan is
  // added to it.
  const float moved = camera->GetComponent<MovingQueue>()->TimeMoved;
  const float rest = (0.15f * kRows - moved) / 2.5f;
  PointerUp({0, 1, 0});

  const long long readyGo = StepUntil([&] { return !Plays("sfxReadyGo").empty(); });
  EXPECT_NEAR(static_cast<double>(readyGo - skipped) / 60, rest, 2.0 / 60);
  EXPECT_FLOAT_EQ(camera->position().y, 0.f);
  const long long live = StepUntil([&] { return controller->gameStarted; });
  EXPECT_NEAR(static_cast<double>(live - readyGo) / 60, 0.5, 1.5 / 60);
  // The press that skipped was no aim: nothing is in flight.
  EXPECT_TRUE(controller->FlyingBubbles().empty());
}

TEST_F(OpeningTest, BackKeyPausesOnlyDuringPlay) {
  OpenScreen(1);
  // One second is well inside the opening, which takes about 4.15 s for this level.
  Step(60);
  BackKey();
  Step();
  EXPECT_FALSE(controller->gamePaused);  // the opening is still running

  RunOpening();
  BackKey();
  Step();
  EXPECT_TRUE(controller->gamePaused);
  BackKey();
  Step();
  EXPECT_FALSE(controller->gamePaused);

  // Once the game is decided the key must not pause any more, although play had gone live.
  controller->AnnounceDefeated();
  BackKey();
  Step();
  EXPECT_FALSE(controller->gamePaused);
}

// ---------------------------------------------------------------- queue

TEST_F(QueueTest, QueueTakesBoardColoursAndCountsShots) {
  // Runs the real opening, so the queue is filled by the controller's own frames and not by a
  // direct call.
  OpenScreen(1);
  RunOpening();
  WaitForLoadedBubble();
  for (Bubble* b : {controller->_loadedBubble.get(), controller->_waitingBubble.get()}) {
    EXPECT_TRUE(b->ID == 1 || b->ID == 2) << b->ID;
    EXPECT_EQ(b->gameObject()->tag, "flyingbubble");
  }
  EXPECT_EQ(controller->_loadedBubble->gameObject()->position(), kLoaded);
  EXPECT_EQ(controller->_waitingBubble->gameObject()->position(), kWaiting);
  // Two queue bubbles plus the decremented count: the level's shots.
  EXPECT_EQ(controller->scoring.RemainBubbleShoot, shots - 2);
  EXPECT_EQ(controller->parts.hud.txtRemain->text, std::to_string(shots));
  // The dots show the loaded bubble's colour.
  char expected[16];
  // The sprite name carries the colour as two digits: ID 2 gives "dot_02".
  std::snprintf(expected, sizeof expected, "dot_%02d", controller->_loadedBubble->ID);
  EXPECT_EQ(DotSprite(), expected);
}

TEST_F(QueueTest, NewBubbleRisesIntoTheWaitingPlace) {
  OpenScreen(1);
  Step();  // the board creates its layout; play is not live, so nothing loads the bubble
  controller->CreateBubbleBullet(0);
  Bubble* b = controller->_waitingBubble.get();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->isMoving);
  EXPECT_LT(b->gameObject()->position().y, kWaiting.y);
  // Thirteen frames, about 0.22 s, are enough for the rise to end exactly on the waiting place and
  // for isMoving to clear.
  Step(13);
  EXPECT_EQ(b->gameObject()->position(), kWaiting);
  EXPECT_FALSE(b->isMoving);
}

TEST_F(QueueTest, ExhaustedShotsAndColourlessBoardsMakeNoBubble) {
  WriteLevel(2, true, {". 13 13 13"});
  OpenScreen(2);
  StartPlay();
  // The count is compared over five live frames: looking for a colour and finding none must not
  // use up a shot.
  const int before = controller->scoring.RemainBubbleShoot;
  Step(5);
  EXPECT_FALSE(controller->_waitingBubble);
  EXPECT_EQ(controller->scoring.RemainBubbleShoot, before);

  controller->scoring.RemainBubbleShoot = 0;
  controller->CreateBubbleBullet(4);  // even an asked-for colour: no shots left
  EXPECT_FALSE(controller->_waitingBubble);
  EXPECT_EQ(controller->scoring.RemainBubbleShoot, 0);
}

TEST_F(QueueTest, QueuedColourThatLeftTheBoardIsRecolouredWildAndBombNever) {
  OpenScreen(1);
  RunOpening();
  WaitForLoadedBubble();
  const struct {
    int waiting, loaded;
    int expectWaiting, expectLoaded;
  } cases[] = {
      {2, 1, 1, 1},                                // waiting's colour left
      {1, 2, 1, 1},                                // loaded's colour left
      {2, BubbleIds::kWild, 1, BubbleIds::kWild},  // wild stays
      {BubbleIds::kBomb, 2, BubbleIds::kBomb, 1},  // bomb stays
  };
  // Only colour 1 is left afterwards, so every replacement has to be 1 and the expected values
  // hold whatever way the controller picks.
  ClearColour(2);
  for (const auto& c : cases) {
    controller->_waitingBubble->SetBubbleColor(c.waiting, false);
    controller->_loadedBubble->SetBubbleColor(c.loaded, false);
    // The flag asks for one comparison of queue and board, done in the next frame, which also
    // clears it. Each case has to raise it again.
    controller->needUpdateBullet = true;
    Step();
    EXPECT_FALSE(controller->needUpdateBullet);
    EXPECT_EQ(controller->_waitingBubble->ID, c.expectWaiting);
    EXPECT_EQ(controller->_loadedBubble->ID, c.expectLoaded);
  }
  // A wild loaded bubble leaves the dots in their last colour.
  EXPECT_EQ(DotSprite(), "dot_01");

  // With the board empty nothing is compared and the flag waits.
  ClearColour(1);
  controller->needUpdateBullet = true;
  Step();
  EXPECT_TRUE(controller->needUpdateBullet);
}

TEST_F(QueueTest, TouchOnTheSwapAreaSwapsTheQueue) {
  OpenScreen(1);
  RunOpening();
  WaitForLoadedBubble();
  // Two fixed, different colours, because a queue of equal ones would not show in the dots whether
  // the swap reached the guide.
  controller->_loadedBubble->SetBubbleColor(1, false);
  controller->_waitingBubble->SetBubbleColor(2, false);
  Bubble* oldLoaded = controller->_loadedBubble.get();
  Bubble* oldWaiting = controller->_waitingBubble.get();
  const int remain = controller->scoring.RemainBubbleShoot;

  PointerDown(kWaiting);
  Step();
  // The two references change places in the frame of the touch, while the bubbles themselves
  // arrive later. The swap costs no shot and does not start an aim.
  EXPECT_EQ(controller->_loadedBubble.get(), oldWaiting);
  EXPECT_EQ(controller->_waitingBubble.get(), oldLoaded);
  EXPECT_EQ(Plays("sfxSwap").size(), 1u);
  EXPECT_EQ(DotSprite(), "dot_02");
  EXPECT_EQ(controller->scoring.RemainBubbleShoot, remain);
  EXPECT_FALSE(controller->_usingArrow);

  // While they hop, a second touch does nothing.
  PointerUp(kWaiting);
  Step();
  PointerDown(kWaiting);
  Step();
  EXPECT_EQ(controller->_loadedBubble.get(), oldWaiting);
  // The sound count stands for the number of swaps: a second swap would have played it again.
  EXPECT_EQ(Plays("sfxSwap").size(), 1u);
  PointerUp(kWaiting);
  // By now both hops are over, and the same two objects rest in each other's places.
  Step(20);
  EXPECT_EQ(oldWaiting->gameObject()->position(), kLoaded);
  EXPECT_EQ(oldLoaded->gameObject()->position(), kWaiting);
}

}  // namespace
}  // namespace gameplaytest
