// SPDX-License-Identifier: MIT
// A tap or a key during a won level's victory plays the rest of it four times faster, and the
// victory ends exactly as it would have: same frame of the win panel, same score, stars, gems,
// saved records and service calls.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "menus/GemsController.h"
#include "menus/MapVisit.h"
#include "services/SdkManager.h"
#include "tests/gameplay/EndOfGameFixture.h"
#include "tests/support/ClassState.h"

namespace endtest {
namespace {

enum class Press { None, Tap, Touch, Key };

struct Outcome {
  long long panelFrame = 0;
  int score = 0, savedGems = 0, unlocked = 0;
  std::int64_t gems = 0;
  std::string records;
  std::vector<std::string> services;
  bool operator==(const Outcome&) const = default;
};

class VictoryHurryTest : public EndOfGameTest {
 protected:
  // A fresh game (engine, data directory, class-wide state) won with 12 shots left; `press`
  // comes a second after the last squirrel. Returns the outcome and the frames presented.
  Outcome Play(Press press, int& presented) {
    engine_.reset();
    testing_support::ForgetClassWideState();
    engine_ = std::make_unique<testing_support::TestEngine>();
    services_.clear();
    SdkManager::instance()->SetServices(std::make_unique<RecordingServices>(&services_));
    WinByOneShot(7);
    Step(kSeconds);
    presented = 0;
    const engine::Vec2 middle = engine::Camera::main()->WorldToScreenPoint({0, 0, 0});
    engine::Input& input = engine().input();
    switch (press) {
      case Press::None: break;
      case Press::Tap:
        input.QueuePointerDown(middle);
        input.QueuePointerUp(middle);
        break;
      case Press::Touch:
        input.QueueTouch(3, engine::TouchPhase::Began, middle);
        input.QueueTouch(3, engine::TouchPhase::Ended, middle);
        break;
      case Press::Key: input.QueueKey(engine::Key::Back); break;
    }
    presented = StepUntil([this] { return controls->WinMenu->activeSelf(); }, 20 * kSeconds, "win panel");
    EXPECT_EQ(engine().framesPerStep(), 1) << "normal speed once the panel is up";
    EXPECT_FALSE(controller->victoryHurried());
    Outcome o;
    o.panelFrame = Frame();
    o.score = controller->CurrentScore;
    o.gems = GemsController::_gem();
    o.savedGems = engine::Prefs::GetInt("gem", 0);
    const MapVisit* visit = MapVisit::Pending(engine());
    o.unlocked = visit ? visit->NewUnlockedLevel : -1;
    o.records = ReadPlainPrefs();
    o.services = services_;
    return o;
  }
};

TEST_F(VictoryHurryTest, APressHurriesTheVictoryFourTimesWithTheSameResult) {
  WriteRules({{7, {13, {100, 200, 300}, 1}}});
  WriteWinningLevel(7);
  int calm = 0;
  const Outcome unhurried = Play(Press::None, calm);
  ASSERT_FALSE(unhurried.records.empty());
  for (Press press : {Press::Tap, Press::Touch, Press::Key}) {
    SCOPED_TRACE(static_cast<int>(press));
    int quick = 0;
    const Outcome hurried = Play(press, quick);
    EXPECT_TRUE(hurried == unhurried) << "score " << hurried.score << " vs " << unhurried.score << ", panel at frame "
                                      << hurried.panelFrame << " vs " << unhurried.panelFrame;
    // The first presented frame still plays at normal speed (the press is read in it).
    RecordProperty("presented" + std::to_string(static_cast<int>(press)),
                   std::to_string(quick) + " of " + std::to_string(calm));
    EXPECT_LE(quick, (calm + GameplayController::kHurrySpeed - 1) / GameplayController::kHurrySpeed + 1);
  }
  EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace endtest
