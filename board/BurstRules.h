// SPDX-License-Identifier: MIT
#pragma once
// What bursts and what stays, written once for the boards and for anything that predicts a
// shot (the auto-player): the sizes of the groups, which bubbles hold the mass, and the
// connection search both run over their own bubbles.
#include <cstddef>

#include "data/BubbleIds.h"

namespace BurstRules {

// A colour group of at least this many bubbles (the landed one included) bursts.
constexpr std::size_t kGroupToBurst = 3;
// A bomb bursts itself and what its search reaches within this many links.
constexpr int kBombReach = 2;
// A wild bubble takes the colour of a neighbour whose group holds at least this many.
constexpr std::size_t kWildPair = 2;

// The search's conditions: follow only unfrozen bubbles of the same ID, or follow every link.
constexpr int kSameColour = 0;
constexpr int kAnyLink = 1;

// A bubble holds the mass (and what is linked to it) when it hangs in the root row or is an
// anchor; an iron bubble never does.
constexpr bool HoldsMass(int id, int row, int rootRow) {
  return id != BubbleIds::kIron && (row == rootRow || id == BubbleIds::kAnchor);
}

// A same-colour search passes from a bubble of ID `fromId` to a neighbour of `id`.
constexpr bool JoinsGroup(int id, bool frozen, int fromId) { return id == fromId && !frozen; }

// The connection search, depth first in link order: from `from`, every node reachable through
// links at most `times` links away (negative: no limit) that the condition lets through and
// that is not already taken. `g` supplies the board:
//   std::size_t LinkCount(Node); Node Link(Node, std::size_t i); bool Valid(Node);
//   bool Taken(Node); int Id(Node); bool Frozen(Node); void Take(Node from, Node n).
// Take marks n as taken (and may record how it was reached).
template <class Graph, class Node>
void Search(Graph& g, Node from, int times, int condition) {
  if (times == 0) return;
  // Index loop: taking a node changes no link list.
  const std::size_t count = g.LinkCount(from);
  for (std::size_t i = 0; i < count; ++i) {
    Node n = g.Link(from, i);
    if (!g.Valid(n) || g.Taken(n)) continue;
    if (condition == kSameColour && !JoinsGroup(g.Id(n), g.Frozen(n), g.Id(from))) continue;
    g.Take(from, n);
    Search(g, n, times - 1, condition);
  }
}

}  // namespace BurstRules
