// SPDX-License-Identifier: MIT
#include "board/endless/BubbleBoardEndless.h"

#include <algorithm>

#include "board/BoardHost.h"
#include "board/Bubble.h"
#include "board/PlayArea.h"
#include "board/ShotPhysics.h"
#include "data/BubbleIds.h"
#include "engine/core/Engine.h"

namespace {

constexpr float R = Bubble::BUBBLE_RADIUS;

// One draw of "one in `rate`": a fresh integer from [0, rate), a hit on 0. An empty range has
// no 0 to draw: a rate below 1 never hits, and draws nothing.
bool OneIn(int rate) { return rate >= 1 && engine::RandomRange::Int(0, rate) == 0; }

}  // namespace

// ---------------------------------------------------------------- life

void BubbleBoardEndless::Awake() {
  RuleBoard::Awake();
  dangerTimer = DANGER_TIME;
}

float BubbleBoardEndless::GetMapDisplacement() const { return R / 2; }

void BubbleBoardEndless::UpdateProcessList() {
  // The mass hangs from the row made last; matching groups stop raising the combo at 15.
  Rules().UpdateProcessList(PassRules{TopRow(), kComboLimit});
}

void BubbleBoardEndless::increaseBubbleType() { bubbleTypes = std::min(bubbleTypes + 1, kMaxBubbleTypes); }

// ---------------------------------------------------------------- rows and loading

void BubbleBoardEndless::InitBubbleBoard() {
  didFinishLoading = false;
  mapData = std::make_unique<MapData>();
  mapData->LoadEndlessMapData();
  // Row 0 sits at kStartY; the view stays where the screen put it.
  engine::GameObject* board = gameObject();
  const engine::Vec3 p = board->position();
  board->SetPosition({p.x + GetMapDisplacement(), kStartY, p.z});
  currentLoadState = 0;
  _currentRowCount = 0;
}

int BubbleBoardEndless::DrawRowBubbleId() {
  const int colour = engine::RandomRange::Int(0, std::max(bubbleTypes, 1)) + 1;
  // The starting rows are plain; rows made during play may bring a special bubble, each kind
  // tested with a draw of its own, in this order, up to the first hit.
  if (!didFinishLoading) return colour;
  if (OneIn(THUNDER_RATE)) return BubbleIds::kThunder;
  if (OneIn(PLASMA_RATE)) return BubbleIds::kPlasma;
  if (OneIn(CHANGING_RATE)) return BubbleIds::ChangingId(colour);
  if (OneIn(IRON_RATE)) return BubbleIds::kIron;
  if (OneIn(SQUIRREL_RATE)) return colour * BubbleIds::kSpecialStep + BubbleIds::kSpecialRingSquirrel;
  return colour;
}

void BubbleBoardEndless::CreateBubbleRow() {
  for (int x = 0; x < _bubbleEachRow; ++x) CreateBubbleAt(x, _currentRowCount, DrawRowBubbleId());
  _currentRowCount += 1;
}

void BubbleBoardEndless::UpdateLoadingMap() {
  if (loadingRowsPerFrame < 1) return;
  const int s = currentLoadState;
  for (int i = 0; i < loadingRowsPerFrame; ++i) {
    CreateBubbleRow();
    currentLoadState = s + i + 1;
    if (currentLoadState > initBubbleRow - 1) {
      didFinishLoading = true;
      break;
    }
  }
}

// ---------------------------------------------------------------- per frame

void BubbleBoardEndless::Update() {
  BoardHost* c = Controller();
  // Flags are read once: a defeat announced by the move takes effect from the next frame.
  if (c && c->IsPlaying() && !c->IsPaused()) {
    if (needUpdateBoard) {
      needUpdateBoard = false;
      UpdateProcessList();
      UpdateWinLose();
    }
    UpdateBoardedBubbles();
    UpdateMoving();
    c->BoardMoved();
    if (!_flyingBubbles.empty()) UpdateFlyingBubble();
  }
  if (!didFinishLoading) UpdateLoadingMap();
}

void BubbleBoardEndless::UpdateBoardedBubbles() {
  // Board bubbles are children of this unrotated, unscaled object: world y = board y + local y.
  engine::GameObject* board = gameObject();
  const float boardY = board->position().y;
  lowestBubblePos = kRowTopUpBelow;
  highestBubblePos = PlayArea::BotWall;
  for (const auto& ref : _bubbleList) {
    Bubble* b = ref.get();
    if (!b) continue;
    engine::GameObject* go = b->gameObject();
    const float y = go->parent() == board ? boardY + go->localPosition.y : go->position().y;
    lowestBubblePos = std::min(lowestBubblePos, y);
    highestBubblePos = std::max(highestBubblePos, y);
  }
  // A new row joins on top while the top is below the field's top, under the head-up display.
  if (highestBubblePos < kRowTopUpBelow) CreateBubbleRow();
}

float BubbleBoardEndless::PlannedMove() const {
  if (moveBackTime > 0) return kMoveBackStep;
  if (pullDownTime > 0) return -kPullDownStep;
  if (lowestBubblePos < BottomLimit) return 0;
  return lowestBubblePos < kSlowSinkBelow ? -kSlowSinkStep : -kSinkStep;
}

void BubbleBoardEndless::UpdateMoving() {
  engine::GameObject* board = gameObject();
  engine::Vec3 p = board->position();
  const float L = lowestBubblePos;
  const float dt = engine::Time::deltaTime();
  if (moveBackTime > 0) {
    p.y += kMoveBackStep;
    moveBackTime -= dt;
    if (onWarning) {
      onWarning = false;
      dangerTimer = DANGER_TIME;
    }
  } else if (pullDownTime > 0) {
    pullDownTime -= dt;
    p.y -= kPullDownStep;
  } else if (L < BottomLimit) {
    dangerTimer -= dt;
    if (dangerTimer <= 0) {
      if (BoardHost* c = Controller()) c->AnnounceDefeated();
    }
    onWarning = true;
  } else {
    // Cleared so high that even the lowest bubble is above the top limit: pull it down.
    if (L > PlayArea::TopLimit) pullDownTime = PULL_DOWN_TIME;
    p.y -= L < kSlowSinkBelow ? kSlowSinkStep : kSinkStep;
    if (onWarning) {
      onWarning = false;
      dangerTimer = DANGER_TIME;
    }
  }
  board->SetPosition(p);
}

void BubbleBoardEndless::UpdateFlyingBubble() {
  BoardHost* c = Controller();
  if (!c) return;
  for (size_t i = 0; i < _flyingBubbles.size(); ++i) {
    Bubble* f = _flyingBubbles[i].get();
    if (!f) continue;
    const engine::Vec3 p = f->gameObject()->position();
    // No ceiling at the board's own height: a bubble lands by meeting the mass. One that has
    // slipped through a gap in the top row and reached the field's top is taken there, as it
    // would otherwise fly on out of the field and never come back.
    if (ShotPhysics::MeetsMass(p, lowestBubblePos, [this](engine::Vec3 at) { return MeetAnyBubble(at); }) ||
        ShotPhysics::MotionAt(p) == ShotPhysics::kAboveTop) {
      AddFlyingBubble(f);  // takes f out of the flight list: stop here
      return;
    }
  }
}

void BubbleBoardEndless::UpdateWinLose() {
  BoardHost* c = Controller();
  if (!c) return;
  // An empty board is no victory here: the scan that follows adds a row to it.
  if (c->StageTargetReached()) {
    c->AnnounceVictory();
  } else if (!InFlight() && !c->HasAnyChance()) {
    c->AnnounceDefeated();
  }
}
