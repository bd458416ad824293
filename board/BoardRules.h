// SPDX-License-Identifier: MIT
#pragma once
// The rule book both boards share: links and the cell lookup, bubble creation, the connection
// search, landing a flying bubble, the processing pass (groups, bombs, wild bubbles, thunder,
// plasma, changing bubbles, bursting and falling), the general drop, the random colour and the
// meeting test. A board builds a BoardRules over its own fields for each call; the rules hold
// no state of their own. Main thread only, from the board's per-frame step.
#include <vector>

#include "board/BoardGrid.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Bubble;
class BoardCells;
class BoardHost;

// The board fields the rules read and write. Every pointer is to a field of the board (or
// the board's object) and outlives the BoardRules built over it.
struct BoardContext {
  engine::GameObject* boardObject = nullptr;
  BoardHost* host = nullptr;  // may be null only before the screen is complete
  bool isStartWithLeft = false;
  std::vector<engine::Ref<Bubble>>* bubbleList = nullptr;       // the board list
  BoardCells* cells = nullptr;                                  // the list by cell; null: lookups walk the list
  std::vector<engine::Ref<Bubble>>* nextProcessList = nullptr;  // the pending list
  std::vector<engine::Ref<Bubble>>* connectedList = nullptr;    // scratch of the searches
  engine::Ref<Bubble>* lastFlyingBubble = nullptr;
  std::vector<engine::Ref<Bubble>>* flyingBubbles = nullptr;  // the flight; null: the board has none
  bool* needUpdateBoard = nullptr;
};

// Where the two boards' passes differ.
struct PassRules {
  int rootRow = 0;      // bubbles in this row hold the mass (besides anchors)
  int comboLimit = -1;  // a matching group raises ComboCount only while it is below this; -1: always
};

class BoardRules {
 public:
  explicit BoardRules(const BoardContext& ctx) : ctx_(ctx) {}

  // ---- grid and links
  // The first live bubble of the board list on cell (x, y), or null.
  Bubble* GetBubbleAtGrid(int x, int y) const;
  // Links `bubble` both ways with the bubbles on its six neighbour cells, in neighbour order.
  void SetBubbleLinks(Bubble* bubble) const;
  // Makes a bubble of id `color` from `prefab` on cell (x, y) under the board, appends it to
  // the board list and links it. The cell is not checked. Null (logged) when the template
  // carries no Bubble.
  Bubble* CreateBubbleAt(const engine::Prefab& prefab, int x, int y, int color) const;

  // ---- searches
  // Adds to `container`, depth first, the bubbles reachable from `bubble` through links at
  // most `times` links away (negative: no limit). condition 0 follows only unfrozen bubbles of
  // the same ID; any other value follows every bubble. Sets rootDelay and dieDelayCount on
  // every bubble it adds.
  static void GetConnectedBubble(Bubble* bubble, std::vector<engine::Ref<Bubble>>& container, int times, int condition);

  // ---- landing and processing
  // Takes `b` out of the flight, reports it landed, snaps it to its cell, links it, plays the
  // touch and sets off its thunder and plasma neighbours; the next pass processes it.
  void AddFlyingBubble(Bubble* b) const;
  // One processing pass (board/RulePass.h) over the board's lists, reporting to the host.
  void UpdateProcessList(const PassRules& rules) const;
  void ActiveThunderEffect(Bubble* root) const;
  void ActivePlasmaEffect(int color) const;
  void UpdateChangingBubbles() const;
  void DropEveryThing() const;
  int GetRandomColor() const;
  bool MeetAnyBubble(engine::Vec3 position) const;

  // Number of live bubbles on the board list.
  int LiveBubbleCount() const;

 private:
  // The shared processing pass's view of these fields (board/RulePass.h).
  class LiveBoard;
  template <class List>
  struct LinkGraph;
  // The connection search into a list of Refs or of plain pointers.
  template <class List>
  static void Search(Bubble* bubble, List& container, int times, int condition);
  void AddToPending(Bubble* b) const;
  bool IsPending(const Bubble* b) const;
  void RemoveFromBoard(const Bubble* b) const;
  BoardGrid::Cell FindLandingCell(Bubble* b) const;

  BoardContext ctx_;
};
