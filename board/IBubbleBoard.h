// SPDX-License-Identifier: MIT
#pragma once
// The common base of the puzzle board and the endless board. The game controller knows its
// board only through these nine operations (in this order); the base's own behaviour is the
// one a board keeps where it does not override.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Bubble;
class MapData;

class IBubbleBoard : public engine::Component {
 public:
  // Every bubble of the layout has been created. Base: false.
  virtual bool isDoneLoading() { return false; }
  // The board's layout (owned by the board), or null. Base: null.
  virtual MapData* getMapData() { return nullptr; }
  // The board list itself (not a copy; entries may name destroyed bubbles), or null. Base: null.
  virtual std::vector<engine::Ref<Bubble>>* getBubbleList() { return nullptr; }
  // Reads the layout, places the board and the view, starts loading. Base: nothing.
  virtual void InitBubbleBoard() {}
  // One more colour for rows made from now on (endless board). Base: nothing.
  virtual void increaseBubbleType() {}
  // Takes a flying bubble that reached the mass: snaps, links, animates it. Base: nothing.
  virtual void AddFlyingBubble(Bubble* b) { (void)b; }
  // The ID (1..10) of a colour bubble picked at random on the board, -1 when there is none.
  // Base: 0.
  virtual int GetRandomColor() { return 0; }
  // Cuts every board bubble loose onto the host's drop list. Base: nothing.
  virtual void DropEveryThing() {}
  // Does a bubble centred at this world position meet the mass? Base: false.
  virtual bool MeetAnyBubble(engine::Vec3 position) {
    (void)position;
    return false;
  }
};
