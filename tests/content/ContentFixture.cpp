#include "tests/content/ContentFixture.h"

#include <filesystem>

#include "engine/input/Input.h"
#include "engine/render/UIRect.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "tests/support/ClassState.h"
#include "tests/support/GameScreen.h"

namespace contenttest {

void ContentTest::SetUp() {
  testing_support::ForgetClassWideState();
  log_ = std::make_unique<engine::LogCapture>();
  engine_ = std::make_unique<testing_support::TestEngine>();
}

void ContentTest::TearDown() {
  engine_.reset();
  log_.reset();
  testing_support::ForgetClassWideState();
}

void ContentTest::OpenGameScene(int level, GlobalData::GameMode mode) {
  const testing_support::GameScreen screen = testing_support::OpenGameScreen(engine(), level, mode);
  controller = screen.controller;
  controls = screen.controls;
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controls, nullptr);
}

void ContentTest::Click(engine::Vec2 pixel) {
  engine().input().QueuePointerDown(pixel);
  Step();
  engine().input().QueuePointerUp(pixel);
  Step();
}

engine::Vec2 ContentTest::ScreenCentre(const engine::GameObject& uiObject) {
  const engine::Rect r = uiObject.GetComponent<engine::UIRect>()->GetScreenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

bool ContentTest::ArtExists(const engine::Sprite& sprite) {
  return std::filesystem::exists(std::string(TOVELIN_SOURCE_DIR) + "/assets/art/" + sprite.name() + ".svg");
}

std::string ContentTest::Problems() const {
  std::string out;
  for (const engine::LogLine& line : log_->Lines())
    if (line.level != engine::LogLevel::Message) out += line.text + "\n";
  return out;
}

}  // namespace contenttest
