// SPDX-License-Identifier: MIT
#include "tests/content/ContentFixture.h"

#include <filesystem>

#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "tests/support/ClassState.h"
#include "tests/support/GameScreen.h"
#include "tests/support/ScreenInput.h"
#include "tests/support/SourceTree.h"

namespace contenttest {

// Gives each test its own engine between two resets of class-wide state, with a log capture that
// outlives the engine. OpenGameScene fills controller and controls, which tests then drive by
// clicks and frame steps. The other methods hand over to the shared test helpers, and Problems
// reads back what the capture holds.
void ContentTest::SetUp() {
  testing_support::ForgetClassWideState();
  log_ = std::make_unique<engine::LogCapture>();
  engine_ = std::make_unique<testing_support::TestEngine>();
}

void ContentTest::TearDown() {
  // The engine goes first, so that lines it logs while shutting down still find the capture in
  // place.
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

void ContentTest::Click(engine::Vec2 pixel) { testing_support::Click(engine(), pixel); }

engine::Vec2 ContentTest::ScreenCentre(const engine::GameObject& uiObject) {
  return testing_support::ScreenCentre(uiObject);
}

bool ContentTest::ArtExists(const engine::Sprite& sprite) {
  return std::filesystem::exists(testing_support::SourceAssets() + "/art/" + sprite.name() + ".svg");
}

std::string ContentTest::Problems() const { return testing_support::Problems(*log_); }

}  // namespace contenttest
