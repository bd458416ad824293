// SPDX-License-Identifier: MIT
// GameplayController::Find names the screen's controller, as a search of the whole tree would,
// through hidden screens, reloads and the controller's end.
#include <gtest/gtest.h>

#include <functional>

#include "tests/gameplay/GameScreenFixture.h"

namespace gameplaytest {
namespace {

// The cases form one continuous story on a single engine: each step starts from the state the
// previous one left, so reordering or dropping a row changes what the later rows should find.
TEST_F(GameScreenTest, FindNamesTheScreensControllerThroughReloadsAndItsEnd) {
  WriteLevel(1, true, {". 1 1 2 2 1 1 2 2 1 1"});
  OpenScreen(1);
  engine::Engine& e = engine_->get();
  // Passing true makes the search cover hidden objects as well, which the row with the screen
  // switched off depends on.
  auto searched = [&] { return e.FindObjectOfType<GameplayController>(true); };
  engine::Ref<GameplayController> first = controller;
  struct Case {
    const char* what;
    std::function<void()> step;
    bool found;
  };
  const Case cases[] = {
      {"the open screen", [] {}, true},
      {"its object hidden", [&] { screen->SetActive(false); }, true},
      {"shown again", [&] { screen->SetActive(true); }, true},
      {"the screen reloaded", [&] { e.LoadSceneImmediately("GameScene"); }, true},
      {"its object queued for destruction", [&] { engine::Destroy(GameplayController::Find()->gameObject()); }, true},
      {"its object gone", [&] { Step(); }, false},
      {"the screen opened again", [&] { e.LoadSceneImmediately("GameScene"); }, true},
      {"the controller alone removed",
       [&] {
         // Find runs when the step does, not when the table is built, so it names the reopened
         // screen's controller. Only the component is destroyed here, and the Step lets the queued
         // destruction happen before the checks.
         engine::Destroy(GameplayController::Find());
         Step();
       },
       false},
      {"another screen", [&] { e.LoadSceneImmediately("HomeScene"); }, false},
  };
  for (const Case& c : cases) {
    c.step();
    // Checked apart from the comparison below, which would also pass if both lookups wrongly came
    // back null.
    EXPECT_EQ(GameplayController::Find() != nullptr, c.found) << c.what;
    EXPECT_EQ(GameplayController::Find(), searched()) << c.what;
  }
  EXPECT_FALSE(first);  // the first screen's controller is long gone
}

}  // namespace
}  // namespace gameplaytest
