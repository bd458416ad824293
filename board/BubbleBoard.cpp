// SPDX-License-Identifier: MIT
#include "board/BubbleBoard.h"

#include <cmath>

#include "board/BoardHost.h"
#include "board/Bubble.h"
#include "board/PlayArea.h"
#include "board/ShotPhysics.h"
#include "data/BubbleIds.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"

namespace {

// One full step between cells, so R / 2 below is half a cell.
constexpr float R = Bubble::BUBBLE_RADIUS;

}  // namespace

// ---------------------------------------------------------------- life

void BubbleBoard::Awake() {
  RuleBoard::Awake();
  needUpdateMoving = true;
}

// ---------------------------------------------------------------- grid

engine::Vec3 BubbleBoard::CellPosition(int x, int y) const { return BoardGrid::CellOffset(x, y, StartsWithLeft()); }

BoardGrid::Cell BubbleBoard::PositionToCell(engine::Vec3 offset) const {
  return BoardGrid::CellAt(offset, StartsWithLeft());
}

// Scans the layout for bubbles in the outermost columns, 0 and 10, and shifts the board by half a
// cell or not at all. Needs mapData loaded; without it the shift is 0.
float BubbleBoard::GetMapDisplacement() const {
  if (!mapData) return 0;
  if (mapData->isStartWithLeft) {
    float d = -R / 2;
    for (const BubbleEntry& e : mapData->BubbleData) {
      // The first bubble found in column 10 settles the result, whatever column 0 held before it.
      // With none there, a column 0 bubble in a row failing the test gives +0.2125, and a layout
      // touching neither keeps -0.2125.
      const bool full = CheckLeftDisplacement(e.y);
      if (full && e.x == 10) return 0;
      if (!full && e.x == 10) return -R / 2;
      if (!full && e.x == 0) d = R / 2;
    }
    return d;
  }
  for (const BubbleEntry& e : mapData->BubbleData)
    if (CheckLeftDisplacement(e.y) && e.x == 0) return R / 2;
  return 0;
}

// ---------------------------------------------------------------- rules

void BubbleBoard::UpdateProcessList() { Rules().UpdateProcessList(PassRules{}); }

// ---------------------------------------------------------------- loading

void BubbleBoard::InitBubbleBoard() {
  didFinishLoading = false;
  mapData = std::make_unique<MapData>();
  mapData->LoadData(GlobalData::GetCurrentLevel());

  // Row 0 is at the board's y and the last row MapSizeY - 1 steps below it, so this puts the last
  // row on BotLimit: 21 rows stand 20 * 0.425 = 8.5 above it. A layout too short to reach that far
  // hangs from TopLimit instead.
  float y = R * static_cast<float>(mapData->MapSizeY - 1) + PlayArea::BotLimit;
  if (y < PlayArea::TopLimit) y = PlayArea::TopLimit;
  engine::GameObject* board = gameObject();
  engine::Vec3 p = board->position();
  board->SetPosition({p.x + GetMapDisplacement(), y, p.z});

  if (engine::Camera* cam = engine::Camera::main()) {
    engine::GameObject* view = cam->gameObject();
    engine::Vec3 v = view->position();
    // Raises the view by as much as row 0 stands above TopLimit, so a tall layout opens on its top
    // rows; a short one leaves the view at 0.
    view->SetPosition({v.x, std::max(y - PlayArea::TopLimit, 0.f), v.z});
  }
  currentLoadState = 0;
}

void BubbleBoard::UpdateLoadingMap() {
  if (!mapData) return;  // not initialised yet
  const std::vector<BubbleEntry>& data = mapData->BubbleData;
  const int count = static_cast<int>(data.size());
  if (currentLoadState >= count) {
    // Only a layout without bubbles gets here; there is nothing to wait for.
    if (count == 0) engine::Debug::LogWarning("BubbleBoard: the level layout holds no bubble");
    didFinishLoading = true;
    return;
  }
  const int s = currentLoadState;
  for (int i = 0; i < bubbleCreatePerFrame; ++i) {
    // s + i stays inside the list because the loop breaks right after the last entry, even when
    // the batch size is far larger than the layout.
    const BubbleEntry& e = data[static_cast<size_t>(s + i)];
    int id = e.id;
    // The colour is copied from a randomly drawn entry, so only colours of this layout appear, and
    // frequent ones more often. Drawing a non-colour just draws again.
    if (id == BubbleIds::kRandomColour) {
      // The layout reader drops placeholders from layouts without a colour, so this ends.
      while (!BubbleIds::IsColour(id)) id = data[static_cast<size_t>(engine::RandomRange::Int(0, count))].id;
    }
    CreateBubbleAt(e.x, e.y, id);
    currentLoadState = s + i + 1;
    if (currentLoadState > count - 1) {
      didFinishLoading = true;
      break;
    }
  }
}

// ---------------------------------------------------------------- per frame

void BubbleBoard::Update() {
  BoardHost* c = Controller();
  if (c && c->IsPlaying()) {
    if (needUpdateBoard) {
      // Cleared before the pass, so a request raised while it runs is kept for the next frame.
      needUpdateBoard = false;
      needUpdateMoving = true;
      UpdateProcessList();
      UpdateWinLose();
    }
    if (!_flyingBubbles.empty() || needUpdateMoving) {
      // Must come before UpdateMoving, whose target height depends on the lowest row found here.
      UpdateBoardedBubbles();
      if (needUpdateMoving) {
        UpdateMoving();
        c->BoardMoved();
      }
    }
    if (!_flyingBubbles.empty()) {
      // Measured again because the glide may just have moved the board, and the landing test
      // compares against lowestBubblePos.
      UpdateBoardedBubbles();
      UpdateFlyingBubble();
    }
  }
  if (!didFinishLoading) UpdateLoadingMap();
}

void BubbleBoard::UpdateBoardedBubbles() {
  // Board bubbles are children of this unrotated, unscaled object: world y = board y + local y.
  engine::GameObject* board = gameObject();
  const float boardY = board->position().y;
  lowestBubblePos = boardY;
  lowestBubbleY = 0;
  for (const auto& ref : _bubbleList) {
    Bubble* b = ref.get();
    if (!b) continue;
    engine::GameObject* go = b->gameObject();
    const float y = go->parent() == board ? boardY + go->localPosition.y : go->position().y;
    // Starting from the board's own y with a strict comparison, a mass of row 0 alone keeps
    // lowestBubbleY at 0.
    if (y < lowestBubblePos) {
      lowestBubblePos = y;
      lowestBubbleY = static_cast<float>(b->_positionY);
    }
  }
}

float BubbleBoard::TargetHeight() const {
  // Rows count downwards as negatives: row -12 gives a depth of 12 * 0.425 = 5.1. When the depth
  // equals the whole band, both results below are TopLimit, so the target does not jump there.
  const float depth = -lowestBubbleY * R;
  if (PlayArea::TopLimit - PlayArea::BotLimit > depth) return PlayArea::TopLimit;
  return PlayArea::BotLimit + depth;
}

void BubbleBoard::UpdateMoving() {
  engine::GameObject* board = gameObject();
  engine::Vec3 p = board->position();
  const float target = TargetHeight();
  const float d = p.y - target;
  // Snapping within one step keeps the board from swinging around its target. From 0.05 away at
  // speed 0.03, one frame leaves 0.02 and the next lands exactly and ends the glide.
  if (std::fabs(d) <= movingspeed) {
    p.y = target;
    needUpdateMoving = false;
  } else {
    p.y += d > 0 ? -movingspeed : movingspeed;
  }
  board->SetPosition(p);
}

void BubbleBoard::UpdateFlyingBubble() {
  BoardHost* c = Controller();
  if (!c) return;
  const float boardY = gameObject()->position().y;
  for (size_t i = 0; i < _flyingBubbles.size(); ++i) {
    Bubble* f = _flyingBubbles[i].get();
    if (!f) continue;
    const engine::Vec3 p = f->gameObject()->position();
    // At most one bubble lands per frame; the others in flight are tested again next frame.
    if (ShotPhysics::ReachesMass(p, boardY, lowestBubblePos, [this](engine::Vec3 at) { return MeetAnyBubble(at); })) {
      AddFlyingBubble(f);  // takes f out of the flight list: stop here
      return;
    }
  }
}

void BubbleBoard::UpdateWinLose() {
  BoardHost* c = Controller();
  if (!c) return;
  // Tested before defeat, so clearing the board with the last shot wins. Defeat also waits while a
  // bubble is in flight, as its landing can still change the outcome.
  if (Rules().LiveBubbleCount() == 0) {
    c->AnnounceVictory();
  } else if (!InFlight() && !c->HasAnyChance()) {
    c->AnnounceDefeated();
  }
}
