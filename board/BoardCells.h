// SPDX-License-Identifier: MIT
#pragma once
// The board list's bubbles by grid cell, so that finding the bubble on a cell costs the same
// on a board of any size (building a board links every bubble to its six neighbours). A cache
// over the list, which stays the truth: the rules report what they add and remove, and any
// other change of the list's length (a test or tool editing it) rebuilds the cache at the
// next lookup. Whoever moves a listed bubble to another cell calls Invalidate().
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

class Bubble;

class BoardCells {
 public:
  using List = std::vector<engine::Ref<Bubble>>;

  // The first live bubble of `list` on (x, y), as a walk of the list would find it; or null.
  Bubble* At(const List& list, int x, int y);
  // `b` was just appended to `list` (atFront false) or put at its front.
  void Added(const List& list, Bubble* b, bool atFront);
  // `b` was just taken off `list`.
  void Removed(const List& list, const Bubble* b);
  void Invalidate() { valid_ = false; }

 private:
  static std::int64_t Key(int x, int y) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32 |
                                     static_cast<std::uint32_t>(y));
  }
  void Rebuild(const List& list);
  bool Current(const List& list) const { return valid_ && list.size() == listSize_; }

  std::unordered_map<std::int64_t, engine::Ref<Bubble>> cells_;
  std::size_t listSize_ = 0;
  bool valid_ = false;
};
