// SPDX-License-Identifier: MIT
// The boards' hot paths on the headless engine, with the real controller and a bubble
// template like the game's (part with sprite renderer and animation states, physics body,
// collider):
//   LoadTwentyRowLevel      InitBubbleBoard and the loading step of a 20-row level (210
//                           bubbles): reading the file, placing the board, creating and
//                           linking every bubble.
//   PassBurstsAndDropsGroup one landing and the processing pass on a 304-bubble board: the
//                           shot joins a 106-bubble group hanging at the top, which bursts,
//                           and the 199 bubbles below it fall.
//   FrameWithBubbleInFlight a whole headless frame with one bubble in flight just under the
//                           304-bubble board (flight step, lowest-bubble scans and a meeting
//                           test against every bubble each frame), the queue at rest.
//   EndlessFrameInFlight    a whole headless frame of endless play: 300 bubbles (30 rows)
//                           sinking, the scan for the lowest and highest bubble, the move,
//                           and one bubble crossing the field just under the mass (meeting
//                           test against every bubble each frame).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/BaseManager.h"
#include "board/BoardGrid.h"
#include "board/Bubble.h"
#include "board/BubbleBoard.h"
#include "board/endless/BubbleBoardEndless.h"
#include "data/GlobalData.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameplayController.h"

namespace {

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

engine::Prefab PartTemplate(const std::string& name) {
  static std::vector<std::shared_ptr<const engine::AnimationClip>> clips = [] {
    std::vector<std::shared_ptr<const engine::AnimationClip>> out;
    std::vector<std::string> names = {"Idle", "Touched", "Broken", "BombBroken"};
    for (int id = 1; id <= 20; ++id) names.push_back("Touched-ID-" + std::to_string(id));
    for (const std::string& n : names) {
      auto clip = std::make_shared<engine::AnimationClip>(n, 0.25f, n == "Idle");
      clip->Scale("", {{0, 1}, {0.12f, 1.1f}, {0.25f, 1}});
      out.push_back(clip);
    }
    return out;
  }();
  engine::Prefab p;
  p.name = name;
  p.build = [](engine::GameObject& o) {
    auto* sr = o.AddComponent<engine::SpriteRenderer>();
    sr->size = {0.45f, 0.45f};
    auto* anim = o.AddComponent<engine::Animator>();
    for (const auto& clip : clips) anim->AddState(clip->name, clip);
    anim->SetDefaultState("Idle");
    anim->SetEnabled(false);
  };
  return p;
}

engine::Prefab BubbleTemplate() {
  engine::Prefab p;
  p.name = "Bubble";
  p.build = [](engine::GameObject& o) {
    auto* b = o.AddComponent<Bubble>();
    b->TheBubble = b->TheChangingBubble = b->TheRingSquirrel = b->TheBlankBubble = PartTemplate("Part");
    b->FrostyPrefab = PartTemplate("Frost");
    for (int i = 1; i <= 18; ++i) b->BubbleSprites.emplace_back("bubble_" + std::to_string(100 + i).substr(1));
    b->BubbleRingSprites = b->ChangingBubbleSprites = b->BlankBubbleSprites =
        std::vector<engine::Sprite>(b->BubbleSprites.begin(), b->BubbleSprites.begin() + 10);
    o.AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
    auto* shape = o.AddComponent<engine::CircleCollider2D>();
    shape->radius = 0.2f;
    shape->SetEnabled(false);
  };
  return p;
}

// A level file (half-turned, as the game ships them) from rows listed top row first. The
// reader takes the row rule from the lowest row, which the caller fills to match.
std::string LevelText(bool startWithLeft, const std::vector<std::vector<int>>& rows) {
  const int n = static_cast<int>(rows.size());
  std::string text;
  for (int i = 0; i < n; ++i) {
    const int y = i + 1 - n;
    const bool full = BoardGrid::IsFullRow(y, startWithLeft);
    std::vector<int> line(21, 0);
    const std::vector<int>& cells = rows[static_cast<size_t>(-y)];
    for (size_t x = 0; x < cells.size(); ++x)
      line[static_cast<size_t>(full ? 20 - 2 * static_cast<int>(x) : 19 - 2 * static_cast<int>(x))] = cells[x];
    for (int c = 0; c < 21; ++c) text += (c ? "\t" : "") + std::to_string(line[static_cast<size_t>(c)]);
    text += "\n";
  }
  return text;
}

struct Screen {
  std::string root;
  std::unique_ptr<engine::Engine> engine;
  GameplayController* controller = nullptr;
  BubbleBoard* board = nullptr;

  Screen() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::LogSystem::SetQuiet(true);
    root = (std::filesystem::temp_directory_path() / ("tovelin-bench-board-" + std::to_string(::getpid()))).string();
    engine::Storage::SetDataDirectory(root + "/data");
    engine::Resources::SetRoot(root + "/res");
    std::string aim, stars, five, score;
    for (int level = 1; level <= 2; ++level) {
      aim += std::to_string(level) + "\t0\t99\t0\t0\t0\n";
      stars += std::to_string(level) + "\t50\t1000\t2000\t3000\n";
      five += std::to_string(level) + "\t1\t2\t3\t4\t5\n";
    }
    for (int k = 0; k < 15; ++k)
      score += std::to_string(k) + "\t" + std::to_string(100 * k) + "\t" + std::to_string(10 * k) + "\n";
    WriteFile(root + "/res/MapData/config_aim_data.txt", aim);
    WriteFile(root + "/res/MapData/config_star_evaluate_data.txt", stars);
    WriteFile(root + "/res/MapData/pre_five_bubble_data.txt", five);
    WriteFile(root + "/res/MapData/ScoreRulesData.txt", score);

    // Level 1: 20 rows of mixed colours, row 0 short. Level 2: 29 rows, row 0 full; rows
    // 0..9 of colour 1, the rest of colours 2..5 (the lowest row leaves x = 0 empty).
    std::vector<std::vector<int>> twenty, tall;
    for (int r = 0; r < 20; ++r) {
      std::vector<int> row(r % 2 == 1 ? 11 : 10);
      for (size_t x = 0; x < row.size(); ++x) row[x] = 1 + static_cast<int>((x + static_cast<size_t>(r)) % 6);
      twenty.push_back(row);
    }
    for (int r = 0; r < 29; ++r) {
      std::vector<int> row(r % 2 == 0 ? 11 : 10);
      for (size_t x = 0; x < row.size(); ++x)
        row[x] = r < 10 ? 1 : 2 + static_cast<int>((x + static_cast<size_t>(r)) % 4);
      if (r == 28) row[0] = 0;
      tall.push_back(row);
    }
    WriteFile(root + "/res/MapData/config_level_data_1.txt", LevelText(false, twenty));
    WriteFile(root + "/res/MapData/config_level_data_2.txt", LevelText(true, tall));

    GlobalData::ResetForTests();
    BaseManager::ResetForTests();
    engine::EngineConfig config;
    config.assetsDir = std::string(TOVELIN_SOURCE_DIR) + "/assets";
    engine = std::make_unique<engine::Engine>(config, std::make_unique<engine::HeadlessBackend>());
    engine::GameObject* cam = engine->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
  }
  ~Screen() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  // The game screen of `level` (or of endless mode) with its board loaded.
  void Open(int level, bool endlessMode = false) {
    GlobalData::SetCurrentLevel(level);
    GlobalData::gameMode = endlessMode ? GlobalData::ENDLESS_MODE : GlobalData::PUZZLE_MODE;
    engine::Prefab screen;
    screen.name = "GameScreen";
    screen.build = [](engine::GameObject& o) {
      auto* c = o.AddComponent<GameplayController>();
      engine::Prefab boardTemplate;
      boardTemplate.name = "PuzzleBoard";
      boardTemplate.position = {-2.125f, 0, 0};
      boardTemplate.build = [](engine::GameObject& b) {
        b.AddComponent<BubbleBoard>()->BubblePrefab = BubbleTemplate();
      };
      c->parts.ModePuzzlePrefab = boardTemplate;
      engine::Prefab endlessTemplate;
      endlessTemplate.name = "EndlessBoard";
      endlessTemplate.position = {-2.125f, 0, 0};
      endlessTemplate.build = [](engine::GameObject& b) {
        auto* e = b.AddComponent<BubbleBoardEndless>();
        e->BubblePrefab = BubbleTemplate();
        e->initBubbleRow = kEndlessRows;
        e->loadingRowsPerFrame = kEndlessRows;
      };
      c->parts.ModeEndlessPrefab = endlessTemplate;
      c->parts.BubblePrefab = BubbleTemplate();
      // A queue, so that the start-of-play end test finds something to fire and play goes on.
      engine::GameObject* loaded = o.engine().CreateObject("LoadedPosition", &o);
      loaded->localPosition = {0, -3.62f, -1};
      c->parts.LoadedPosition = loaded;
      engine::GameObject* waiting = o.engine().CreateObject("WaitingPosition", &o);
      waiting->localPosition = {-1.1f, -3.98f, -1};
      c->parts.WaitingPosition = waiting;
    };
    engine::GameObject* obj = engine->Instantiate(screen, {0, 0, 0}, {0, 0, 0});
    controller = obj->GetComponent<GameplayController>();
    board = dynamic_cast<BubbleBoard*>(controller->_bubbleBoard.get());
    endless = dynamic_cast<BubbleBoardEndless*>(controller->_bubbleBoard.get());
    engine->Step();
  }
  static constexpr int kEndlessRows = 30;
  BubbleBoardEndless* endless = nullptr;
  void Close() {
    for (const auto& root : engine->roots())
      if (root->name != "Main Camera") engine->Destroy(root.get());
    engine->Step();
  }
};

void LoadTwentyRowLevel(benchmark::State& state) {
  Screen s;
  s.Open(1);
  engine::GameObject* boardObject = s.board->gameObject();
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& ref : s.board->_bubbleList) s.engine->Destroy(ref->gameObject());
    s.board->_bubbleList.clear();
    boardObject->localPosition = {-2.125f, 0, 0};
    s.engine->Step();
    state.ResumeTiming();
    s.board->InitBubbleBoard();
    s.board->UpdateLoadingMap();
    benchmark::DoNotOptimize(s.board->_bubbleList.size());
  }
  state.counters["bubbles"] = static_cast<double>(s.board->_bubbleList.size());
}
BENCHMARK(LoadTwentyRowLevel)->Unit(benchmark::kMicrosecond);

void PassBurstsAndDropsGroup(benchmark::State& state) {
  Screen s;
  size_t burst = 0, fallen = 0, onBoard = 0;
  for (auto _ : state) {
    state.PauseTiming();
    s.Open(2);
    onBoard = s.board->_bubbleList.size();
    engine::GameObject* shot =
        s.engine->Instantiate(BubbleTemplate(), s.board->gameObject()->position() + s.board->CellPosition(4, 1), {});
    auto* b = shot->GetComponent<Bubble>();
    b->SetBubbleColor(1, false);
    b->velocity = {0, 1.f / 7};
    state.ResumeTiming();
    s.board->AddFlyingBubble(b);
    s.board->UpdateProcessList();
    state.PauseTiming();
    burst = s.controller->KillList.size();
    fallen = s.controller->DropList.size();
    s.controller->KillList.clear();
    s.controller->DropList.clear();
    s.Close();
    state.ResumeTiming();
  }
  state.counters["board"] = static_cast<double>(onBoard);
  state.counters["burst"] = static_cast<double>(burst);
  state.counters["fallen"] = static_cast<double>(fallen);
}
BENCHMARK(PassBurstsAndDropsGroup)->Unit(benchmark::kMicrosecond);

void FrameWithBubbleInFlight(benchmark::State& state) {
  Screen s;
  s.Open(2);
  s.controller->allLoadingDone = true;
  s.controller->startGamePhase1Ended = true;
  s.controller->gameStarted = true;
  s.engine->Step();  // the start-of-play pass settles the board
  engine::GameObject* obj = s.engine->Instantiate(BubbleTemplate(), {0, 0, 0}, {});
  auto* flying = obj->GetComponent<Bubble>();
  flying->SetBubbleColor(2, false);
  for (int i = 0; i < 60; ++i) s.engine->Step();  // started; the queue has settled
  // Crosses the field from wall to wall 0.3 below the lowest bubbles: in reach of the
  // meeting test every frame, never close enough to land.
  s.board->UpdateBoardedBubbles();
  obj->SetPosition({0, s.board->lowestBubblePos - 0.3f, 0});
  GameplayController* c = s.controller;
  s.board->Fire(flying, {1.f / 7, 0});
  for (auto _ : state) s.engine->Step();
  state.counters["board"] = static_cast<double>(s.board->_bubbleList.size());
  state.counters["in_flight"] = static_cast<double>(c->FlyingBubbles().size());
  state.counters["ended"] = c->gameEnded ? 1 : 0;
}
BENCHMARK(FrameWithBubbleInFlight)->Unit(benchmark::kMicrosecond);

void EndlessFrameInFlight(benchmark::State& state) {
  Screen s;
  s.Open(1, true);
  GameplayController* c = s.controller;
  c->allLoadingDone = true;
  c->startGamePhase1Ended = true;
  c->gameStarted = true;
  BubbleBoardEndless* board = s.endless;
  engine::GameObject* boardObject = board->gameObject();
  // The lowest row at 1.5: the mass creeps down 0.005 a frame.
  const engine::Vec3 start{boardObject->position().x, 1.5f, 0};
  boardObject->SetPosition(start);
  engine::GameObject* obj = s.engine->Instantiate(BubbleTemplate(), {0, 0, 0}, {});
  auto* flying = obj->GetComponent<Bubble>();
  flying->SetBubbleColor(2, false);
  for (int i = 0; i < 60; ++i) s.engine->Step();  // started; the queue has settled
  board->Fire(flying, {1.f / 7, 0});
  // Crossing the field 0.3 under the lowest bubbles; the mass and the bubble go back up
  // before the mass could sink onto it.
  auto rewind = [&] {
    boardObject->SetPosition(start);
    engine::Vec3 p = obj->position();
    obj->SetPosition({p.x, start.y - 0.3f, p.z});
  };
  rewind();
  state.counters["board_at_start"] = static_cast<double>(board->_bubbleList.size());
  int frames = 0;
  for (auto _ : state) {
    if (++frames % 8 == 0) {
      state.PauseTiming();
      rewind();
      state.ResumeTiming();
    }
    s.engine->Step();
  }
  state.counters["board"] = static_cast<double>(board->_bubbleList.size());
  state.counters["in_flight"] = static_cast<double>(c->FlyingBubbles().size());
  state.counters["moving"] = board->PlannedMove() != 0 ? 1 : 0;
  state.counters["ended"] = c->gameEnded ? 1 : 0;
}
BENCHMARK(EndlessFrameInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
