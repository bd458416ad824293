// SPDX-License-Identifier: MIT
#pragma once
// The puzzle board: reads a level's layout, creates its bubbles (top rows first, over as many
// frames as bubbleCreatePerFrame asks), keeps the mass within reach by gliding up and down,
// takes flying bubbles that reach the mass, runs the processing pass after each landing and
// announces victory (empty board) or defeat (bubbles left, nothing to fire).
//
// It lives on the board object the controller makes from its puzzle template and reports to
// the screen's BoardHost (that controller); its bubbles are children of that object until a
// fall detaches them or a sequence destroys them. The board object is neither rotated nor
// scaled; its world y is the world y of grid row 0.
#include <memory>
#include <vector>

#include "board/RuleBoard.h"
#include "data/MapData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Bubble;
class BoardHost;

class BubbleBoard : public RuleBoard {
 public:
  // needUpdateBoard, BubblePrefab, the host and the board's lists: see RuleBoard.
  bool needUpdateMoving = true;      // glide towards the target height
  std::unique_ptr<MapData> mapData;  // made by InitBubbleBoard
  bool didFinishLoading = false;
  int bubbleCreatePerFrame = 9999;
  int currentLoadState = 0;   // index in BubbleData of the next bubble to create
  float lowestBubblePos = 0;  // world y of the lowest bubble, or the board's y
  float lowestBubbleY = 0;    // grid row of that bubble (0 when none is below the board's y)
  float movingspeed = 0.03f;  // world units per frame

  // ---- engine hooks
  void Awake() override;   // the creation step
  void Update() override;  // the per-frame step

  // ---- IBubbleBoard (the rest: RuleBoard)
  bool isDoneLoading() override { return didFinishLoading; }
  MapData* getMapData() override { return mapData.get(); }
  void InitBubbleBoard() override;

  // ---- grid
  float GetMapDisplacement() const;  // sideways shift of the layout (world units)
  // Cell <-> offset from the board object under this layout's row rule.
  engine::Vec3 CellPosition(int x, int y) const;
  BoardGrid::Cell PositionToCell(engine::Vec3 offset) const;

  // ---- rules
  void UpdateProcessList();

  // ---- per-frame parts
  void UpdateLoadingMap();
  void UpdateBoardedBubbles();
  void UpdateMoving();
  void UpdateFlyingBubble();
  void UpdateWinLose();
  // The height the board glides to: TopLimit for a short mass, else the lowest bubble at
  // BotLimit.
  float TargetHeight() const;

 protected:
  bool StartsWithLeft() const override { return mapData && mapData->isStartWithLeft; }
};
