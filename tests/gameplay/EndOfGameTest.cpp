// SPDX-License-Identifier: MIT
// The end of a game on the real game screen: a puzzle level won by a real shot (the shots left
// flying up as bonus bubbles, stars and gems, the saved records and the win panel), a level
// lost (the lose panel and its two advert requests), and an endless stage won.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "data/PlayerPrefs.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "engine/render/UIButton.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "data/SavedRecords.h"
#include "menus/GemsController.h"
#include "menus/LevelSelectController.h"
#include "menus/MapVisit.h"
#include "menus/SaveNotice.h"
#include "tests/data/DataTestEnv.h"
#include "tests/gameplay/EndOfGameFixture.h"

namespace endtest {
namespace {

using Utilities::PlayerPrefs;

// Every bubble that appears after it is made, with the frame it was first seen in and where.
class NewBubbles {
 public:
  explicit NewBubbles(engine::Engine& e) : engine_(e) {
    for (Bubble* b : e.FindObjectsOfType<Bubble>(true)) known_.emplace_back(b);
  }
  struct Seen {
    long long frame;
    engine::Vec3 position;
  };
  void Look() {
    for (Bubble* b : engine_.FindObjectsOfType<Bubble>(true)) {
      if (std::any_of(known_.begin(), known_.end(), [b](const engine::Ref<Bubble>& k) { return k.get() == b; }))
        continue;
      known_.emplace_back(b);
      seen.push_back({engine_.frameCount(), b->gameObject()->position()});
    }
  }
  std::vector<Seen> seen;

 private:
  engine::Engine& engine_;
  std::vector<engine::Ref<Bubble>> known_;
};

// ---------------------------------------------------------------- the bonus

struct BonusCase {
  int shots;       // the level's shots; one is fired
  int left;        // taken back at the victory
  int pointsEach;  // PointReward[min(left, 14), 2]
};

void PrintTo(const BonusCase& c, std::ostream* os) { *os << c.shots << " shots, " << c.left << " left"; }

class VictoryBonusTest : public EndOfGameTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(VictoryBonusTest, ShotsLeftFlyUpFromTheWaitingPlaceAndPayTheirRow) {
  const BonusCase c = GetParam();
  WriteRules({{7, {c.shots, {100, 200, 300}, 1}}});
  WriteWinningLevel(7);
  const long long won = WinByOneShot(7);

  // The queue is taken back at once: hidden, counted with the rest.
  EXPECT_EQ(controller->RemainBubbleShoot, c.left);
  EXPECT_FALSE(controller->_loadedBubble);
  EXPECT_FALSE(controller->_waitingBubble);
  EXPECT_FALSE(controls->PauseButton->interactable);

  NewBubbles bubbles(engine());
  std::vector<std::pair<long long, int>> payments;  // after the take-back wait: bonus only
  int score = controller->CurrentScore;
  while (!controls->WinMenu->activeSelf() && Frame() - won < 20 * kSeconds) {
    Step();
    bubbles.Look();
    if (controller->CurrentScore != score && Frame() - won > kTakeBackWait)
      payments.emplace_back(Frame() - won, controller->CurrentScore - score);
    score = controller->CurrentScore;
  }
  ASSERT_TRUE(controls->WinMenu->activeSelf());

  const engine::Vec3 waiting = controller->WaitingPosition->position();
  ASSERT_EQ(static_cast<int>(bubbles.seen.size()), c.left);
  for (int i = 0; i < c.left; ++i) {
    SCOPED_TRACE("bonus bubble " + std::to_string(i));
    const auto& b = bubbles.seen[static_cast<size_t>(i)];
    EXPECT_EQ(b.frame - won, kTakeBackWait + i * kBonusGap);
    // Seen after its first physics step: just above the waiting place.
    EXPECT_NEAR(b.position.x, waiting.x, 0.15f);
    EXPECT_GE(b.position.y, waiting.y);
    EXPECT_LT(b.position.y, waiting.y + 0.5f);
  }
  ASSERT_EQ(static_cast<int>(payments.size()), c.left);
  for (int i = 0; i < c.left; ++i) {
    EXPECT_EQ(payments[static_cast<size_t>(i)].second, c.pointsEach) << "payment " << i;
    EXPECT_EQ(payments[static_cast<size_t>(i)].first, kTakeBackWait + i * kBonusGap + 2 * kSeconds) << "payment " << i;
  }
  EXPECT_EQ(controller->CurrentScore, kScoreOfTheWinningShot + c.left * c.pointsEach);

  // The pose follows the last launch by 0.1 s (at once after the wait when there is none), the
  // panel 2 s later.
  const long long pose = kTakeBackWait + c.left * kBonusGap;
  const std::vector<long long> fanfare = PlayFrames("sfxVictory");
  ASSERT_EQ(fanfare.size(), 1u);
  const long long panel = Frame() - won;
  EXPECT_EQ(panel, pose + kPoseWait);
  EXPECT_EQ(Frame() - fanfare[0], kPoseWait);
  EXPECT_EQ(controller->txtWinScore->text, std::to_string(controller->CurrentScore));
}

INSTANTIATE_TEST_SUITE_P(ShotsLeft, VictoryBonusTest,
                         ::testing::Values(BonusCase{4, 3, ShotReward(3)},     // loaded, waiting, one more
                                           BonusCase{21, 20, ShotReward(14)},  // the table's last row
                                           BonusCase{1, 0, 0}),                // nothing left: no bonus
                         [](const auto& info) { return "Left" + std::to_string(info.param.left); });

// ---------------------------------------------------------------- records

int ShownStars(const GameplayController& c) {
  return static_cast<int>(std::count_if(c.StarDisplay.begin(), c.StarDisplay.end(),
                                        [](const engine::Ref<engine::GameObject>& s) { return s && s->activeSelf(); }));
}

TEST_F(EndOfGameTest, AFirstWinWithTwoStarsSavesEverythingAndShowsTheWayOn) {
  WriteRules({{7, {1, {100, 200, 1000}, 1}}});  // the final 210 is two stars
  WriteWinningLevel(7);
  engine::Prefs::SetInt("gem", 40);
  const long long won = WinByOneShot(7);
  StepToTheRecords(won, 0);
  ASSERT_EQ(controller->CurrentScore, kScoreOfTheWinningShot);

  EXPECT_EQ(engine::Prefs::GetInt("gem"), 340);
  EXPECT_EQ(GemsController::_gem(), 340);
  ASSERT_NE(MapVisit::Pending(engine()), nullptr);
  EXPECT_EQ(MapVisit::Pending(engine())->NewUnlockedLevel, 8);
  EXPECT_EQ(controller->txtWinScore->text, "210");
  EXPECT_EQ(controller->txtWinHighScore->text, "210");
  EXPECT_EQ(ShownStars(*controller), 2);

  // Flushed: the file on disk holds the records.
  PlayerPrefs::ResetForTests();
  EXPECT_EQ(PlayerPrefs::GetInt("LevelHighScore-7", -1), 210);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelStar-7", -1), 2);
  EXPECT_TRUE(PlayerPrefs::GetBool("LevelUnlocked-8", false));
  Step();
  EXPECT_EQ(controller->txtGem->text, "340");
}

TEST_F(EndOfGameTest, TyposInTheStarTableNeitherCrashTheVictoryNorOverflow) {
  // Level 7: a shot count of -5; level 45 (which gets the late levels' extra shots): the int
  // limit, and a three-star score at the limit too.
  WriteRules({{7, {-5, {100, 200, 1000}, 1}}, {45, {2147483647, {100, 200, 2147483647}, 1}}});
  WriteWinningLevel(7);
  WriteWinningLevel(45);
  Open(45);
  EXPECT_EQ(controller->RemainBubbleShoot, GlobalData::MAX_SHOTS + 15);
  float previous = 0.f;
  for (const auto& flag : controller->StarTargetFlags) {
    const float x = flag->GetComponent<engine::UIRect>()->anchoredPosition.x;
    EXPECT_GE(x, previous);
    EXPECT_LE(x, 266.f);  // the bar's length
    previous = x;
  }

  // -5 reads as no shots at all: the level is lost at its first end test, where the count
  // used to be taken as endless and a won level then read its bonus row at index -5.
  Open(7);
  StepUntil([&] { return controller->gameEnded; }, 20 * kSeconds, "the end of the game");
  EXPECT_EQ(controller->RemainBubbleShoot, 0);
}

TEST_F(EndOfGameTest, ProgressThatCannotBeSavedIsToldOnceOnScreen) {
  const auto notice = [&] { return engine::FindObject("SaveNotice", true); };
  WriteWinningLevel(1);
  Open(1);
  Step(10);
  ASSERT_TRUE(notice());
  EXPECT_FALSE(notice()->activeSelf());  // a readable (here: absent) file: nothing to tell

  // The file is there but cannot be read (here: a directory of its name).
  std::filesystem::create_directory(DataFile("PlayerPrefs.txt"));
  PlayerPrefs::ResetForTests();
  Open(1);
  Step();
  ASSERT_TRUE(notice()->activeSelf());
  EXPECT_EQ(notice()->GetComponentInChildren<engine::UIText>()->text, SaveNotice::kText);
  Step(5 * kSeconds);
  EXPECT_FALSE(notice()->activeSelf());

  WinByOneShot(1);  // a new screen: told once a run, not again
  StepUntil([&] { return controls->WinMenu->activeSelf(); }, 20 * kSeconds, "the win panel");
  EXPECT_FALSE(notice()->activeSelf());
  EXPECT_TRUE(std::filesystem::is_directory(DataFile("PlayerPrefs.txt")));
}

TEST_F(EndOfGameTest, AWinIsOnDiskTheMomentItIsDecidedAndAFullDiskIsToldOnScreen) {
  const auto notice = [&] { return engine::FindObject("SaveNotice", true); };
  engine::Prefs::SetInt("gem", 12345);
  WriteWinningLevel(1);
  Open(1);
  PlayUntilReady();
  {
    // The disk is full from the winning shot on: nothing more can be written.
    datatest::FileSizeLimit full(0);
    Fire(90);
    StepUntil([this] { return controller->gameEnded; }, 10 * kSeconds, "end of the game");
    Step();
    ASSERT_TRUE(notice()->activeSelf());
    EXPECT_NE(notice()->GetComponentInChildren<engine::UIText>()->text.find("cannot be written"), std::string::npos);
    // The run goes on with the win; the wallet shows what it holds, never a 0 for a failure.
    EXPECT_EQ(controller->txtGem->text, std::to_string(GemsController::_gem()));
    EXPECT_GT(GemsController::_gem(), 12345);
    EXPECT_FALSE(PlainPrefsExist());
  }
  // Room again: the next frame's try saves the whole win at once, long before the panel.
  Step(90);
  EXPECT_FALSE(controls->WinMenu->activeSelf());
  const std::int64_t paid = GemsController::_gem();
  engine::Prefs::Close();
  PlayerPrefs::ResetForTests();
  EXPECT_EQ(engine::Prefs::GetLong("gem"), paid);
  EXPECT_GE(PlayerPrefs::GetInt("LevelStar-1", 0), 1);
  EXPECT_TRUE(PlayerPrefs::GetBool("LevelUnlocked-2", false));
}

TEST_F(EndOfGameTest, NextLeadsToTheMapWhereTheIconGlidesOnAndTheNextDialogOpens) {
  WriteRules({{7, {1, {100, 200, 1000}, 1}}});
  WriteWinningLevel(7);
  const long long won = WinByOneShot(7);
  StepToTheRecords(won, 0);
  Step(kSeconds / 2);  // the panel pops in
  Tap(*controls->WinMenu->Find("Window/Next"));
  ASSERT_EQ(engine().activeScene(), "LevelSelect");

  auto* map = engine().FindObjectOfType<LevelSelectController>(true);
  ASSERT_NE(map, nullptr);
  while (map->loading()) Step();
  Step();
  EXPECT_FALSE(map->FinishedMoveSquirrelIcon);  // gliding from level 7 to level 8
  EXPECT_FALSE(map->dialogShown());
  Step(kSeconds * 11 / 10 + 1);
  EXPECT_TRUE(map->dialogShown());
  EXPECT_EQ(map->LevelText->text, "08");
  EXPECT_EQ(SavedRecords::LastVisit(), 8);
}

TEST_F(EndOfGameTest, AWeakerReplayKeepsStarsAndBestButStillPays) {
  WriteRules({{7, {1, {100, 200, 1000}, 1}}});
  WriteWinningLevel(7);
  WritePlainPrefs("LevelHighScore-7 : 5000 : System.Int32 ; LevelStar-7 : 3 : System.Int32");
  engine::Prefs::SetInt("gem", 1000);
  const long long won = WinByOneShot(7);
  Step(static_cast<int>(won + kTakeBackWait + kPoseWait - Frame()));
  ASSERT_TRUE(controls->WinMenu->activeSelf());

  EXPECT_EQ(engine::Prefs::GetInt("gem"), 1300);  // two stars just won
  EXPECT_EQ(controller->txtWinScore->text, "210");
  EXPECT_EQ(controller->txtWinHighScore->text, "5000");
  EXPECT_EQ(ShownStars(*controller), 2);
  PlayerPrefs::ResetForTests();
  EXPECT_EQ(PlayerPrefs::GetInt("LevelHighScore-7", -1), 5000);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelStar-7", -1), 3);
  EXPECT_TRUE(PlayerPrefs::GetBool("LevelUnlocked-8", false));
}

struct ThresholdCase {
  const char* name;
  std::array<int, 3> stars;
  int expectedStars;
  int gems;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.name; }

class StarThresholdTest : public EndOfGameTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(StarThresholdTest, TheFinalScoreAgainstTheLevelsScores) {
  const ThresholdCase c = GetParam();
  WriteRules({{7, {1, c.stars, 1}}});
  WriteWinningLevel(7);
  const long long won = WinByOneShot(7);
  StepToTheRecords(won, 0);
  ASSERT_EQ(controller->CurrentScore, kScoreOfTheWinningShot);
  EXPECT_EQ(ShownStars(*controller), c.expectedStars);
  EXPECT_EQ(engine::Prefs::GetInt("gem"), c.gems);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelStar-7", -1), c.expectedStars);
}

constexpr int S = kScoreOfTheWinningShot;
INSTANTIATE_TEST_SUITE_P(Scores, StarThresholdTest,
                         ::testing::Values(ThresholdCase{"ExactlyThreeStarScore", {S - 200, S - 100, S}, 3, 500},
                                           ThresholdCase{"OneBelowThreeStarScore", {S - 200, S - 100, S + 1}, 2, 300},
                                           ThresholdCase{"ExactlyTwoStarScore", {S - 200, S, S + 100}, 2, 300},
                                           ThresholdCase{"OneBelowTwoStarScore", {S - 200, S + 1, S + 100}, 1, 100},
                                           ThresholdCase{"BelowOneStarScore", {S + 1, S + 2, S + 3}, 1, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndOfGameTest, WinningTheLastLevelUnlocksNothingAndNextQueuesItAgain) {
  WriteRules({{50, {1, {100, 200, 300}, 1}}});  // levels from 40 on get 15 more shots
  WriteWinningLevel(50);
  const long long won = WinByOneShot(50);
  EXPECT_EQ(controller->RemainBubbleShoot, 15);
  Step(static_cast<int>(won + kTakeBackWait + 15 * kBonusGap + kPoseWait - Frame()));
  ASSERT_TRUE(controls->WinMenu->activeSelf());

  EXPECT_EQ(MapVisit::Pending(engine()), nullptr);
  PlayerPrefs::ResetForTests();
  EXPECT_EQ(PlayerPrefs::GetInt("LevelStar-50", -1), 3);
  EXPECT_FALSE(PlayerPrefs::HasKey("LevelUnlocked-51"));

  Step(kSeconds / 2);  // the panel pops in
  Tap(*controls->WinMenu->Find("Window/Next"));
  EXPECT_EQ(std::count(services_.begin(), services_.end(), "score:50"), 1);
  // The map opens at the end of the frame, its dialog queued for the last level again.
  EXPECT_EQ(engine().activeScene(), "LevelSelect");
  const auto* map = engine().FindObjectOfType<LevelSelectController>(true);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(map->needShowPlayDialog);
  EXPECT_EQ(map->QueuedLevel, 50);
  EXPECT_EQ(map->QueuedStar, 3);
  EXPECT_EQ(MapVisit::Pending(engine()), nullptr);  // the map has taken the note
}

// ---------------------------------------------------------------- defeat

TEST_F(EndOfGameTest, ADefeatAsksForAnAdvertAtOnceAndAgainWithTheLosePanel) {
  WriteRules({{7, {1, {100, 200, 300}, 1}}});
  WriteHopelessLevel(7);
  Open(7);
  PlayUntilReady();
  services_.clear();
  Fire(90);
  StepUntil([this] { return controller->gameEnded; }, 10 * kSeconds, "end of the game");
  const long long lost = Frame();
  EXPECT_EQ(controller->gameResult, 2);
  EXPECT_EQ(services_, std::vector<std::string>{"interstitial"});
  EXPECT_FALSE(controls->PauseButton->interactable);

  Step(2 * kSeconds + kSeconds / 2 - 1);
  EXPECT_FALSE(controls->LoseMenu->activeSelf());
  EXPECT_EQ(services_.size(), 1u);
  Step();
  EXPECT_TRUE(controls->LoseMenu->activeSelf());
  EXPECT_EQ(services_, (std::vector<std::string>{"interstitial", "interstitial"}));
  const std::vector<long long> failed = PlayFrames("sfxFailed");
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(Frame() - failed[0], kSeconds / 2);
  EXPECT_EQ(lost + 2 * kSeconds + kSeconds / 2, Frame());
  EXPECT_TRUE(PlayFrames("sfxVictory").empty());
  // Nothing was saved for a lost level.
  EXPECT_FALSE(PlayerPrefs::HasKey("LevelUnlocked-8"));
  EXPECT_EQ(engine::Prefs::GetInt("gem"), 0);
}

// ---------------------------------------------------------------- endless

class EndlessEndTest : public EndOfGameTest {
 protected:
  // A fresh wallet and file store holding `best` (none for 0), the endless screen open and
  // play live.
  void PlayEndlessWithStoredBest(int best) {
    PlayerPrefs::ResetForTests();
    GemsController::ResetForTests();
    engine::Prefs::SetInt("gem", 0);
    std::filesystem::remove(DataFile("PlayerPrefs.txt"));
    if (best) WritePlainPrefs("EndlessHighScore : " + std::to_string(best) + " : System.Int32");
    Open(1, GlobalData::ENDLESS_MODE);
    PlayUntilReady();
  }
};

// The stage is won here as the board would announce it, during play (so that the only
// bubbles made afterwards are the celebration's).
TEST_F(EndlessEndTest, AnEndlessBestIsPaidOnceAndReachesTheFileAtOnce) {
  struct Case {
    int storedBest;
    int score;
    int gemAfter;
    int bestAfter;
  } cases[] = {{0, 250000, 1, 250000}, {300000, 250000, 0, 300000}, {250000, 250000, 0, 250000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored best " + std::to_string(c.storedBest) + ", score " + std::to_string(c.score));
    PlayEndlessWithStoredBest(c.storedBest);
    NewBubbles bubbles(engine());
    controller->CurrentScore = c.score;
    controller->AnnounceVictory();
    EXPECT_TRUE(controller->gameEnded);
    EXPECT_TRUE(controller->gamePaused);
    EXPECT_EQ(controller->EndlessLastScore, c.score);
    EXPECT_EQ(engine::Prefs::GetInt("gem"), c.gemAfter);
    EXPECT_NE(ReadPlainPrefs().find("EndlessHighScore : " + std::to_string(c.bestAfter) + " : System.Int32"),
              std::string::npos)
        << ReadPlainPrefs();
    EXPECT_EQ(controller->txtEndlessWinScore->text, std::to_string(c.score));

    bubbles.Look();
    for (int i = 0; i < 10 * kBonusGap + kPoseWait; ++i) {
      Step();
      bubbles.Look();
    }
    EXPECT_EQ(bubbles.seen.size(), 10u);  // the celebration, from the launcher, paying nothing
    EXPECT_EQ(controller->CurrentScore, c.score);
    EXPECT_TRUE(controls->EndlessWinMenu->activeSelf());
  }
}

// The winning shot's points land up to two seconds after the victory; those that come during
// the celebration still belong to the stage: its panel, its best and its one gem.
TEST_F(EndlessEndTest, PointsLandingDuringTheEndlessCelebrationCountForTheStage) {
  struct Case {
    int storedBest;
    int gemAfter;
    int bestAfter;
  } cases[] = {{0, 1, 270000}, {260000, 1, 270000}, {300000, 0, 300000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored best " + std::to_string(c.storedBest));
    PlayEndlessWithStoredBest(c.storedBest);
    controller->CurrentScore = 250000;
    controller->AnnounceVictory();
    Step(kSeconds);
    controller->GiveBubblePoint(20000);
    Step(10 * kBonusGap + kPoseWait);
    ASSERT_TRUE(controls->EndlessWinMenu->activeSelf());
    EXPECT_EQ(controller->txtEndlessWinScore->text, "270000");
    EXPECT_EQ(controller->txtEndlessWinHighScore->text, std::to_string(c.bestAfter));
    EXPECT_EQ(engine::Prefs::GetInt("gem"), c.gemAfter);
    EXPECT_NE(ReadPlainPrefs().find("EndlessHighScore : " + std::to_string(c.bestAfter) + " : System.Int32"),
              std::string::npos);
    controller->ContinuePlayEndless();
    Step();
    EXPECT_FLOAT_EQ(controller->Starbar->fillAmount, 0.f);  // the next stage starts empty
  }
}

TEST_F(EndOfGameTest, ContinuingAnEndlessGameStartsTheNextStage) {
  Open(1, GlobalData::ENDLESS_MODE);
  controller->CurrentScore = 210000;
  controller->AnnounceVictory();
  Step(10 * kBonusGap + kPoseWait + kSeconds / 2);
  ASSERT_TRUE(controls->EndlessWinMenu->activeSelf());

  Tap(*controls->EndlessWinMenu->Find("Window/Next"));
  EXPECT_FALSE(controls->EndlessWinMenu->activeSelf());
  EXPECT_FALSE(controller->gameEnded);
  EXPECT_FALSE(controller->gamePaused);
  EXPECT_TRUE(controls->PauseButton->interactable);
  EXPECT_EQ(GlobalData::GetCurrentLevel(), 2);
  EXPECT_EQ(controller->EndlessTargetScore, 210000 + GlobalData::ENDLESS_TARGET_EACHLEVEL);
  EXPECT_EQ(controller->txtLevelLabels[0]->text, "2");
}

}  // namespace
}  // namespace endtest
