// SPDX-License-Identifier: MIT
#include "board/BoardCells.h"

#include "board/Bubble.h"

Bubble* BoardCells::At(const List& list, int x, int y) {
  if (!Current(list)) Rebuild(list);
  auto it = cells_.find(Key(x, y));
  if (it == cells_.end()) return nullptr;
  Bubble* b = it->second.get();
  if (b && b->_positionX == x && b->_positionY == y) return b;
  // Destroyed since it was listed here (or moved without a word): ask the list itself.
  Rebuild(list);
  it = cells_.find(Key(x, y));
  return it == cells_.end() ? nullptr : it->second.get();
}

void BoardCells::Added(const List& list, Bubble* b, bool atFront) {
  if (!valid_ || list.size() != listSize_ + 1) {
    valid_ = false;
    return;
  }
  listSize_ = list.size();
  engine::Ref<Bubble>& slot = cells_[Key(b->_positionX, b->_positionY)];
  // The list is searched from its front: a bubble put there hides one already on its cell.
  Bubble* there = slot.get();
  if (atFront || !there || there->_positionX != b->_positionX || there->_positionY != b->_positionY) slot = b;
}

void BoardCells::Removed(const List& list, const Bubble* b) {
  if (!valid_ || list.size() + 1 != listSize_) {
    valid_ = false;
    return;
  }
  listSize_ = list.size();
  auto it = cells_.find(Key(b->_positionX, b->_positionY));
  // Another listed bubble may share the cell; the list knows which one comes first.
  if (it != cells_.end() && it->second.get() == b) valid_ = false;
}

void BoardCells::Rebuild(const List& list) {
  cells_.clear();
  for (const auto& ref : list) {
    Bubble* b = ref.get();
    if (b) cells_.emplace(Key(b->_positionX, b->_positionY), ref);
  }
  listSize_ = list.size();
  valid_ = true;
}
