// SPDX-License-Identifier: MIT
#pragma once
// What the puzzle board and the endless board have in common: the board list and the lists of
// the processing pass, the bubble template, the host found at creation, the flight (bubbles
// fired and not yet landed), and the grid and rule operations, which run the shared rule book
// (BoardRules) over these fields. A board says only
// how its rows alternate (StartsWithLeft) and how its pass differs (PassRules), and adds its own
// loading, movement and end tests.
#include <vector>

#include "board/BoardCells.h"
#include "board/BoardRules.h"
#include "board/IBubbleBoard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Bubble;
class BoardHost;

class RuleBoard : public IBubbleBoard {
 public:
  bool needUpdateBoard = true;                        // run a processing pass in the next step of play
  engine::Prefab BubblePrefab;                        // set up: a board bubble, carrying a Bubble
  engine::Ref<BoardHost> _gameplayController;         // the screen's host, found at creation
  std::vector<engine::Ref<Bubble>> _bubbleList;       // the board list; landed bubbles go in front
  BoardCells _cells;                                  // the board list by cell, for lookups
  std::vector<engine::Ref<Bubble>> _nextProcessList;  // to burst in the next pass, each once
  std::vector<engine::Ref<Bubble>> _connectedList;    // scratch of the searches
  engine::Ref<Bubble> _lastFlyingBubble;              // landed and not yet processed
  std::vector<engine::Ref<Bubble>> _flyingBubbles;    // in flight, in firing order

  // ---- engine hooks
  void Awake() override;  // the creation step: a pass is due, the host is found
  void Start() override;  // finds the host if it was not there at creation

  // ---- IBubbleBoard
  std::vector<engine::Ref<Bubble>>* getBubbleList() override { return &_bubbleList; }
  void AddFlyingBubble(Bubble* b) override;
  int GetRandomColor() override;
  void DropEveryThing() override;
  bool MeetAnyBubble(engine::Vec3 position) override;
  void Fire(Bubble* b, engine::Vec2 velocity) override;
  void StepFlight() override;
  const std::vector<engine::Ref<Bubble>>& FlyingBubbles() const override { return _flyingBubbles; }
  int RecallFlight() override;

  // ---- the flight
  // The motion check of a bubble in flight at `position` (its centre after a step): the
  // motion code there (ShotPhysics::MotionAt). A bubble below the bottom leaves the flight.
  int onBubbleMove(engine::Vec3 position, Bubble* b);
  // A live bubble is in flight.
  bool InFlight() const;

  // ---- grid
  bool CheckLeftDisplacement(int y) const;  // row y is a full row
  Bubble* CreateBubbleAt(int x, int y, int color);
  void SetBubbleLinks(Bubble* bubble);
  Bubble* GetBubbleAtGrid(int x, int y);

  // ---- rules
  void GetConnectedBubble(Bubble* bubble, std::vector<engine::Ref<Bubble>>& container, int times, int condition);
  void ActiveThunderEffect(Bubble* root);
  void ActivePlasmaEffect(int color);
  void UpdateChangingBubbles();

 protected:
  // Row y is a full row exactly when (y is even) equals this (see BoardGrid).
  virtual bool StartsWithLeft() const = 0;
  BoardHost* Controller();
  BoardRules Rules();
};
