// SPDX-License-Identifier: MIT
#pragma once
// The common base of the puzzle board and the endless board. The game controller knows its
// board only through these operations: the nine of the rule book (in this order), and the
// flight, which the board owns from the moment a bubble is fired until it lands or leaves the
// field. The base's own behaviour is the one a board keeps where it does not override.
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

  // ---- the flight
  // Takes `b` (a bubble of the queue, its colour set, no longer the controller's) into flight
  // at `velocity` (world units per frame). From now on the board steps it, takes it when it
  // meets the mass (reporting BubbleLanded to its host) and lets it go when it leaves the field
  // at the bottom. Base: nothing (the bubble stays where it is).
  virtual void Fire(Bubble* b, engine::Vec2 velocity) {
    (void)b;
    (void)velocity;
  }
  // Moves every bubble in flight by one frame's step, in firing order. Called once a frame by
  // the controller's per-frame step, at its place there (after the queue, before the input), so
  // a bubble fired in a frame first moves in the next one and nothing moves while play rests.
  // Base: nothing.
  virtual void StepFlight() {}
  // The bubbles in flight, in firing order; entries may name destroyed bubbles. Base: none.
  virtual const std::vector<engine::Ref<Bubble>>& FlyingBubbles() const {
    static const std::vector<engine::Ref<Bubble>> none;
    return none;
  }
  // Ends every flight at once (a won game takes back what was not used): the bubbles in flight
  // are hidden and forgotten. Answers how many live ones there were. Base: 0.
  virtual int RecallFlight() { return 0; }
};
