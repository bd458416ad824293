// SPDX-License-Identifier: MIT
#include "tests/board/BoardFixture.h"

#include <array>
#include <cstdio>
#include <sstream>

#include "board/BoardGrid.h"
#include "data/GlobalData.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Storage.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/SquirrelCounterController.h"
#include "tests/support/ClassState.h"
#include "tests/support/GameScreen.h"
#include "tests/support/RuleTables.h"
#include "tests/support/TempDir.h"

namespace boardtest {

namespace {

// Builds a playable bubble board out of code-made prefabs, rule tables and level files, so that
// board tests need no shipped assets. SetUp writes the rule tables and creates the engine; a test
// then writes a level, opens its screen, and puts the controller into play before it launches or
// lands bubbles and reads the occupied cells back. The screen pointers that OpenScreen fills
// belong to the current engine, so Restart clears them and the screen has to be opened again.
std::shared_ptr<const engine::AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
  // A pulse that ends at the size it began with: a 0.25 s clip goes from 1 to 1.1 at 0.125 s and
  // back to 1.
  clip->Scale("", {{0, 1}, {length / 2, 1.1f}, {length, 1}});
  return clip;
}

// Every state the game plays on a part.
void AddPartStates(engine::Animator& anim) {
  // Static, so the parts of every bubble share these four clips; the numbered ones below are made
  // afresh for each animator.
  static const auto idle = Clip("Idle", 1.f, true);
  static const auto touched = Clip("Touched", 0.25f);
  static const auto broken = Clip("Broken", 0.5f);
  static const auto bombBroken = Clip("BombBroken", 0.5f);
  anim.AddState("Idle", idle);
  for (int id = 1; id <= 20; ++id) {
    const std::string name = "Touched-ID-" + std::to_string(id);
    anim.AddState(name, Clip(name, 0.25f));
  }
  anim.AddState("Touched", touched);
  anim.AddState("Broken", broken);
  anim.AddState("BombBroken", bombBroken);
  anim.SetDefaultState("Idle");
}

// The flag is captured by value because the build function outlives this call: it runs when the
// prefab is instantiated.
engine::Prefab PartTemplate(const std::string& name, bool withSquirrel) {
  engine::Prefab p;
  p.name = name;
  p.build = [withSquirrel](engine::GameObject& o) {
    auto* sr = o.AddComponent<engine::SpriteRenderer>();
    sr->size = {0.45f, 0.45f};
    auto* anim = o.AddComponent<engine::Animator>();
    AddPartStates(*anim);
    anim->SetEnabled(false);  // parts ship switched off; the bubble switches them on
    if (withSquirrel) o.engine().CreateObject("Squirrel", &o)->AddComponent<engine::SpriteRenderer>();
  };
  return p;
}

engine::Prefab FrostTemplate() {
  engine::Prefab p;
  p.name = "Frost";
  p.position = {0, 0, -0.1f};
  p.build = [](engine::GameObject& o) {
    o.AddComponent<engine::SpriteRenderer>();
    auto* anim = o.AddComponent<engine::Animator>();
    static const auto frost = Clip("Frost", 1.f, true);
    static const auto melt = Clip("Melt", 0.3f);
    anim->AddState("Frost", frost);
    anim->AddState("Melt", melt);
    // Melt is reached from Frost through "Die"; no transition leads back.
    anim->AddTransition("Frost", "Die", "Melt");
    anim->SetDefaultState("Frost");
    anim->SetEnabled(false);
  };
  return p;
}

// Names count from zero with two digits: "plain" with 18 gives plain_00 to plain_17.
std::vector<engine::Sprite> Sprites(const std::string& prefix, int count) {
  std::vector<engine::Sprite> out;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02d", prefix.c_str(), i);
    out.emplace_back(name);
  }
  return out;
}

}  // namespace

// The part and frost prefabs are only stored on the bubble here; building the bubble creates none
// of them.
engine::Prefab BubbleTemplate() {
  engine::Prefab p;
  p.name = "Bubble";
  p.build = [](engine::GameObject& o) {
    auto* b = o.AddComponent<Bubble>();
    b->TheBubble = PartTemplate("PlainPart", false);
    b->TheChangingBubble = PartTemplate("ChangingPart", false);
    b->TheRingSquirrel = PartTemplate("RingPart", true);
    b->TheBlankBubble = PartTemplate("BlankPart", false);
    b->FrostyPrefab = FrostTemplate();
    b->BubbleSprites = Sprites("plain", 18);
    b->BubbleRingSprites = Sprites("ring", 10);
    b->ChangingBubbleSprites = Sprites("changing", 10);
    b->BlankBubbleSprites = Sprites("blank", 10);
    auto* body = o.AddComponent<engine::Rigidbody2D>();
    body->bodyType = engine::RigidbodyType2D::Kinematic;
    auto* shape = o.AddComponent<engine::CircleCollider2D>();
    shape->radius = 0.2f;
    shape->SetEnabled(false);  // on only while falling or launched
  };
  return p;
}

// Rows come top first, the first being y = 0, while the text is written lowest row first. Cells
// are separated by spaces, "." leaves one empty, and each line has 21 tab-separated columns with
// "0" for nothing.
std::string LevelText(bool startWithLeft, const std::vector<std::string>& rows) {
  const int n = static_cast<int>(rows.size());
  std::vector<std::array<std::string, 21>> lines(static_cast<size_t>(n));
  for (auto& line : lines) line.fill("0");
  for (int k = 0; k < n; ++k) {
    const int y = -k;
    const bool full = BoardGrid::IsFullRow(y, startWithLeft);
    std::istringstream in(rows[static_cast<size_t>(k)]);
    std::string token;
    int x = 0;
    for (; in >> token; ++x) {
      if (token == ".") continue;
      // Columns run right to left and a cell takes every second one. In a full row x = 0 is column
      // 20 and x = 10 is column 0; in the others x = 0 is column 19 and x = 9 is column 1. One
      // cell more makes c negative.
      const int c = full ? 20 - 2 * x : 19 - 2 * x;
      if (c < 0) {
        ADD_FAILURE() << "row " << y << " has too many cells";
        break;
      }
      lines[static_cast<size_t>(n - 1 - k)][static_cast<size_t>(c)] = token;
    }
  }
  // The reader takes the row rule from the lowest line that holds bubbles.
  for (int i = 0; i < n; ++i) {
    const auto& line = lines[static_cast<size_t>(i)];
    int c = 20;
    while (c >= 0 && line[static_cast<size_t>(c)] == "0") --c;
    if (c < 0) continue;
    if (((c % 2 == 0) == ((i + 1 - n) % 2 == 0)) != startWithLeft)
      ADD_FAILURE() << "fixture level's lowest row does not give the intended row rule";
    break;
  }

  std::string text;
  for (const auto& line : lines) {
    for (int c = 0; c < 21; ++c) text += (c ? "\t" : "") + line[static_cast<size_t>(c)];
    text += "\n";
  }
  return text;
}

// The rules are on disk before the engine exists, so nothing it runs can read older tables.
void BoardTest::SetUp() {
  testing_support::ForgetClassWideState();
  SetRules(requiredSquirrels_, shots_);
  engine_ = std::make_unique<testing_support::TestEngine>(7);
}

// The engine goes first, so whatever its teardown leaves in class-wide state is forgotten too.
void BoardTest::TearDown() {
  engine_.reset();
  testing_support::ForgetClassWideState();
}

// A new engine over the same resource folder: the rule tables and levels already written stay in
// place.
void BoardTest::Restart() {
  controller = nullptr;
  board = nullptr;
  counter = nullptr;
  camera = nullptr;
  engine_.reset();
  testing_support::ForgetClassWideState();
  engine_ = std::make_unique<testing_support::TestEngine>(7);
}

void BoardTest::SetRules(int requiredSquirrels, int shots) {
  requiredSquirrels_ = requiredSquirrels;
  shots_ = shots;
  testing_support::WriteRuleTables(resources_.path(), 9,
                                   [&](int) {
                                     // The row number is ignored, so every level gets the same
                                     // squirrels, shots and score steps.
                                     return testing_support::LevelRuleRow{requiredSquirrels, shots, {1000, 2000, 3000}};
                                   },
                                   {ComboReward, FallReward});
  GlobalData::ResetForTests();  // the new tables are read at their next use
}

void BoardTest::WriteLevel(int level, bool startWithLeft, const std::vector<std::string>& rows) {
  testing_support::WriteFile(resources_.File("MapData/config_level_data_" + std::to_string(level) + ".txt"),
                             LevelText(startWithLeft, rows));
}

// With load false it returns before any frame has run, for tests that watch the loading itself. A
// failed ASSERT leaves only this function, and the calling test goes on.
void BoardTest::OpenScreen(int level, bool load) {
  controller = testing_support::OpenGameScreen(engine_->get(), level).controller;
  ASSERT_NE(controller, nullptr);
  camera = engine::Camera::main()->gameObject();
  counter = SquirrelCounterController::instance->gameObject();
  board = dynamic_cast<BubbleBoard*>(controller->_bubbleBoard.get());
  ASSERT_NE(board, nullptr);
  if (!load) return;
  Step();
  ASSERT_TRUE(board->isDoneLoading());
}

// Sets the flags directly instead of playing through the opening.
void BoardTest::StartPlay() {
  controller->allLoadingDone = true;
  controller->startGamePhase1Ended = true;
  controller->gameStarted = true;
}

// Goes through StartPlay so that the state is that of a game which began and then ended, not one
// that never started.
void BoardTest::StopPlay() {
  StartPlay();
  controller->gameEnded = true;
}

Bubble* BoardTest::At(int x, int y) { return board->GetBubbleAtGrid(x, y); }

engine::Vec3 BoardTest::CellWorld(int x, int y) { return board->gameObject()->position() + board->CellPosition(x, y); }

// The bubble is coloured but at rest, and is not handed to the board.
Bubble* BoardTest::MakeBubble(int id, engine::Vec3 world) {
  engine::GameObject* obj = engine_->get().Instantiate(BubbleTemplate(), world, {0, 0, 0});
  auto* b = obj->GetComponent<Bubble>();
  b->SetBubbleColor(id, false);
  return b;
}

void BoardTest::Launch(Bubble* b, engine::Vec2 velocity) {
  controller->_bubbleBoard->Fire(b, velocity);
}

Bubble* BoardTest::Fly(int id, engine::Vec3 world, engine::Vec2 velocity) {
  Bubble* b = MakeBubble(id, world);
  // This frame runs for the whole screen, not just for the new bubble.
  Step();
  Launch(b, velocity);
  return b;
}

// Skips the flight: the bubble already sits at the cell's centre, and gets its moving flag and a
// small upward velocity before the board takes it. A taken cell is reported, but the landing still
// goes ahead.
Bubble* BoardTest::Land(int id, int x, int y) {
  EXPECT_EQ(At(x, y), nullptr) << "fixture lands on a taken cell";
  Bubble* b = MakeBubble(id, CellWorld(x, y));
  b->isMoving = true;
  b->velocity = {0, 1.f / 7};
  board->AddFlyingBubble(b);
  return b;
}

// References whose bubble is gone are skipped, so the result can be shorter than the list; the
// order is kept.
std::vector<std::pair<int, int>> BoardTest::Cells(const std::vector<engine::Ref<Bubble>>& list) {
  std::vector<std::pair<int, int>> out;
  for (const auto& ref : list)
    if (Bubble* b = ref.get()) out.emplace_back(b->_positionX, b->_positionY);
  return out;
}

std::vector<std::pair<int, int>> BoardTest::BoardCells() const { return Cells(board->_bubbleList); }

}  // namespace boardtest
