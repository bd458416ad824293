// SPDX-License-Identifier: MIT
#include "board/RuleBoard.h"

#include "board/BoardHost.h"

void RuleBoard::Awake() {
  needUpdateBoard = true;
  _gameplayController = BoardHost::Find();
}

void RuleBoard::Start() {
  if (!_gameplayController) _gameplayController = BoardHost::Find();
}

BoardHost* RuleBoard::Controller() {
  if (!_gameplayController) _gameplayController = BoardHost::Find();
  return _gameplayController.get();
}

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
  ctx.needUpdateBoard = &needUpdateBoard;
  return BoardRules(ctx);
}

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
