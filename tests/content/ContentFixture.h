// SPDX-License-Identifier: MIT
#pragma once
// The real game screen, built by content/ on the headless backend, with the shipped tables,
// levels and art. Every line logged while the screen lives is captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "tests/support/TestEngine.h"

class GameplayController;
class GameSceneController;

namespace contenttest {

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads "GameScene" for a mode and level (the creation steps run at once).
  void OpenGameScene(int level = 3, GlobalData::GameMode mode = GlobalData::PUZZLE_MODE);
  void Step(int frames = 1) { engine_->Step(frames); }
  engine::Engine& engine() { return engine_->get(); }

  // A press and release at a drawable pixel, one frame each.
  void Click(engine::Vec2 pixel);
  // The centre of a UI object on the screen, in drawable pixels.
  static engine::Vec2 ScreenCentre(const engine::GameObject& uiObject);
  // Whether the art file behind a sprite exists.
  static bool ArtExists(const engine::Sprite& sprite);
  // Lines logged at warning level or above, one a line (empty when clean).
  std::string Problems() const;

  GameplayController* controller = nullptr;
  GameSceneController* controls = nullptr;
  std::unique_ptr<engine::LogCapture> log_;
  std::unique_ptr<testing_support::TestEngine> engine_;
};

}  // namespace contenttest
