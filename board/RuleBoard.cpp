// SPDX-License-Identifier: MIT
#include "board/RuleBoard.h"

#include <algorithm>

#include "board/BoardHost.h"
#include "board/Bubble.h"
#include "board/ShotPhysics.h"

// Holds the state the boards share and runs their grid and rule calls through a BoardRules built
// over that state. The flight is kept here too: Fire gives a bubble its velocity and motion check
// and lists it, StepFlight moves the listed bubbles, and the check takes one off the list once it
// is below the bottom. RecallFlight ends whatever is still flying.
void RuleBoard::Awake() {
  needUpdateBoard = true;
  _gameplayController = BoardHost::Find();
}

void RuleBoard::Start() {
  if (!_gameplayController) _gameplayController = BoardHost::Find();
}

// Looks the host up again whenever the Ref is empty, so callers must still expect null.
BoardHost* RuleBoard::Controller() {
  if (!_gameplayController) _gameplayController = BoardHost::Find();
  return _gameplayController.get();
}

// The context mostly holds pointers to this board's fields, so the rules change the board itself
// and the result must not outlive it.
BoardRules RuleBoard::Rules() {
  BoardContext ctx;
  ctx.boardObject = gameObject();
  ctx.host = Controller();
  ctx.isStartWithLeft = StartsWithLeft();
  ctx.bubbleList = &_bubbleList;
  ctx.cells = &_cells;
  ctx.nextProcessList = &_nextProcessList;
  ctx.connectedList = &_connectedList;
  ctx.lastFlyingBubble = &_lastFlyingBubble;
  ctx.flyingBubbles = &_flyingBubbles;
  ctx.needUpdateBoard = &needUpdateBoard;
  return BoardRules(ctx);
}

// With StartsWithLeft true, row 4 is full and row 3 is not; with false it is the other way round.
bool RuleBoard::CheckLeftDisplacement(int y) const { return BoardGrid::IsFullRow(y, StartsWithLeft()); }

Bubble* RuleBoard::CreateBubbleAt(int x, int y, int color) { return Rules().CreateBubbleAt(BubblePrefab, x, y, color); }

void RuleBoard::SetBubbleLinks(Bubble* bubble) { Rules().SetBubbleLinks(bubble); }

Bubble* RuleBoard::GetBubbleAtGrid(int x, int y) { return Rules().GetBubbleAtGrid(x, y); }

void RuleBoard::GetConnectedBubble(Bubble* bubble, std::vector<engine::Ref<Bubble>>& container, int times,
                                   int condition) {
  BoardRules::GetConnectedBubble(bubble, container, times, condition);
}

void RuleBoard::AddFlyingBubble(Bubble* b) { Rules().AddFlyingBubble(b); }

void RuleBoard::ActiveThunderEffect(Bubble* root) { Rules().ActiveThunderEffect(root); }

void RuleBoard::ActivePlasmaEffect(int color) { Rules().ActivePlasmaEffect(color); }

void RuleBoard::UpdateChangingBubbles() { Rules().UpdateChangingBubbles(); }

void RuleBoard::DropEveryThing() { Rules().DropEveryThing(); }

int RuleBoard::GetRandomColor() { return Rules().GetRandomColor(); }

bool RuleBoard::MeetAnyBubble(engine::Vec3 position) { return Rules().MeetAnyBubble(position); }

// ---------------------------------------------------------------- the flight

void RuleBoard::Fire(Bubble* b, engine::Vec2 velocity) {
  if (!b) return;
  b->velocity = velocity;
  b->isMoving = true;
  // The check holds the board by Ref: a bubble that outlives the screen flies on unchecked.
  const engine::Ref<RuleBoard> self(this);
  b->MotionDelegate([self](engine::Vec3 position, Bubble* f) {
    RuleBoard* board = self.get();
    return board ? board->onBubbleMove(position, f) : 0;
  });
  _flyingBubbles.emplace_back(b);
}

void RuleBoard::StepFlight() {
  // A bubble leaving at the bottom takes itself out of the list while it steps.
  const std::vector<engine::Ref<Bubble>> stepping = _flyingBubbles;
  // Each Ref is read just before its step, so a bubble destroyed earlier in the loop is skipped.
  for (const auto& ref : stepping)
    if (Bubble* b = ref.get()) b->UpdateMove();
}

int RuleBoard::onBubbleMove(engine::Vec3 position, Bubble* b) {
  const int code = ShotPhysics::MotionAt(position);
  // Wall and top codes leave the list alone and are only passed back. The erase also clears
  // entries whose bubble is gone.
  if (code == ShotPhysics::kBelowBottom)
    std::erase_if(_flyingBubbles, [b](const engine::Ref<Bubble>& f) { return f.get() == b || !f; });
  return code;
}

bool RuleBoard::InFlight() const {
  // A non-empty list is not enough, since its entries may name destroyed bubbles.
  return std::any_of(_flyingBubbles.begin(), _flyingBubbles.end(), [](const engine::Ref<Bubble>& b) { return b != nullptr; });
}

int RuleBoard::RecallFlight() {
  int recalled = 0;
  for (const auto& ref : _flyingBubbles) {
    Bubble* b = ref.get();
    if (!b) continue;
    // Hidden, not destroyed. With three entries, one of them dead, the answer is 2.
    b->gameObject()->SetActive(false);
    ++recalled;
  }
  _flyingBubbles.clear();
  return recalled;
}
