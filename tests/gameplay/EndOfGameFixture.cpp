#include "tests/gameplay/EndOfGameFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/BaseManager.h"
#include "board/Bubble.h"
#include "content/Scenes.h"
#include "data/PlayerPrefs.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/UIRect.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "menus/GemsController.h"
#include "menus/LevelSelectController.h"
#include "menus/SaveNotice.h"
#include "services/SdkManager.h"
#include "tests/board/BoardFixture.h"
#include "tools/autoplay/AutoPlayer.h"
#include "tests/support/RuleTables.h"

namespace endtest {
namespace {

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// Everything the game keeps in class-wide state between screens, back to a fresh process.
void ForgetProcessState() {
  Utilities::PlayerPrefs::ResetForTests();
  GlobalData::ResetForTests();
  GemsController::ResetForTests();
  BaseManager::ResetForTests();
  LevelSelectController::NewUnlockedLevel = -1;
  LevelSelectController::needUpdateMoveSquirrelIcon = false;
  LevelSelectController::needShowPlayDialog = false;
  LevelSelectController::QueuedLevel = 0;
  GameSceneController::needShowFade = false;
  SaveNotice::ResetForTests();
}

}  // namespace

void EndOfGameTest::SetUp() {
  previousRoot_ = engine::Resources::Root();
  engine::Resources::SetRoot(resources_.path());
  log_ = std::make_unique<engine::LogCapture>();
  engine_ = std::make_unique<testing_support::TestEngine>();
  ForgetProcessState();  // after the engine: the file store now loads from the fresh data directory
  content::RegisterScenes(engine());
  SdkManager::instance()->SetServices(std::make_unique<RecordingServices>(&services_));
  WriteRules({});
}

void EndOfGameTest::TearDown() {
  engine_.reset();
  log_.reset();
  ForgetProcessState();
  engine::Resources::SetRoot(previousRoot_);
}

void EndOfGameTest::WriteRules(const std::vector<std::pair<int, LevelRules>>& rules) {
  testing_support::WriteRuleTables(
      resources_.path(), 50,
      [&](int level) {
        LevelRules r;
        for (const auto& [n, given] : rules)
          if (n == level) r = given;
        return testing_support::LevelRuleRow{r.squirrels, r.shots, r.stars};
      },
      {ComboReward, ShotReward});
  GlobalData::ResetForTests();
}

void EndOfGameTest::WriteLevel(int level, const std::vector<std::string>& rows) {
  WriteFile(resources_.File("MapData/config_level_data_" + std::to_string(level) + ".txt"),
            boardtest::LevelText(true, rows));
}

void EndOfGameTest::WriteWinningLevel(int level) { WriteLevel(level, {". 1 1 1 1 101 1 1 1 1 1"}); }

void EndOfGameTest::WriteHopelessLevel(int level) { WriteLevel(level, {". 2 1 2 1 202 1 2 1 2 1"}); }

void EndOfGameTest::WritePlainPrefs(const std::string& text) { WriteFile(DataFile("PlayerPrefs.txt"), text); }

std::string EndOfGameTest::ReadPlainPrefs() const {
  std::ifstream in(DataFile("PlayerPrefs.txt"), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool EndOfGameTest::PlainPrefsExist() const { return std::filesystem::exists(DataFile("PlayerPrefs.txt")); }

void EndOfGameTest::Open(int level, GlobalData::GameMode mode) {
  GlobalData::gameMode = mode;
  GlobalData::SetCurrentLevel(level);
  engine().LoadSceneImmediately("GameScene");
  controller = GameplayController::Find();
  controls = engine().FindObjectOfType<GameSceneController>(true);
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controls, nullptr);
}

void EndOfGameTest::PlayUntilReady(int maxFrames) {
  StepUntil(
      [this] {
        // The last shot of a level has no bubble waiting behind it.
        return controller->gameStarted && controller->_loadedBubble && !controller->_loadedBubble->isMoving &&
               (!controller->_waitingBubble || !controller->_waitingBubble->isMoving);
      },
      maxFrames, "a bubble ready on the launcher");
}

void EndOfGameTest::Fire(float degrees) {
  std::optional<engine::Vec2> at = tools::AimPoint(*controller, degrees);
  ASSERT_TRUE(at) << "no point of the aiming area along " << degrees << " degrees";
  const engine::Vec2 pixel = engine::Camera::main()->WorldToScreenPoint({at->x, at->y, 0});
  engine().input().QueuePointerDown(pixel);
  Step();
  engine().input().QueuePointerUp(pixel);
  Step();
}

long long EndOfGameTest::WinByOneShot(int level) {
  Open(level);
  PlayUntilReady();
  Fire(90);
  StepUntil([this] { return controller->gameEnded; }, 10 * kSeconds, "end of the game");
  EXPECT_EQ(controller->gameResult, 1) << "the winning shot did not win";
  return Frame();
}

void EndOfGameTest::StepToTheRecords(long long won, int left) {
  const long long records = won + kTakeBackWait + left * kBonusGap + kPoseWait;
  Step(static_cast<int>(records - Frame() - 1));
  EXPECT_FALSE(controls->WinMenu->activeSelf());
  EXPECT_FALSE(PlainPrefsExist());
  Step();
  ASSERT_TRUE(controls->WinMenu->activeSelf());
}

int EndOfGameTest::StepUntil(const std::function<bool()>& done, int maxFrames, const char* what) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return i;
    Step();
  }
  ADD_FAILURE() << "after " << maxFrames << " frames still no " << what;
  return maxFrames;
}

void EndOfGameTest::Tap(const engine::GameObject& uiObject) {
  const engine::Rect r = uiObject.GetComponent<engine::UIRect>()->GetScreenRect();
  const engine::Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  engine().input().QueuePointerDown(centre);
  Step();
  engine().input().QueuePointerUp(centre);
  Step();
}

void EndOfGameTest::BackKey() { engine().input().QueueKey(engine::Key::Back); }

std::vector<long long> EndOfGameTest::PlayFrames(const std::string& clip) const {
  std::vector<long long> frames;
  if (const auto* records = engine_->get().audio().device().Records())
    for (const auto& r : *records)
      if (r.clip == clip) frames.push_back(r.frame);
  return frames;
}

std::string EndOfGameTest::Problems() const {
  std::string out;
  for (const engine::LogLine& line : log_->Lines())
    if (line.level != engine::LogLevel::Message) out += line.text + "\n";
  return out;
}

}  // namespace endtest
