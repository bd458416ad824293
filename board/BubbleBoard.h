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

#include "board/BoardCells.h"
#include "board/BoardRules.h"
#include "board/IBubbleBoard.h"
#include "data/MapData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Bubble;
class BoardHost;

class BubbleBoard : public IBubbleBoard {
 public:
  bool needUpdateBoard = true;   // run a processing pass in the next per-frame step
  bool needUpdateMoving = true;  // glide towards the target height
  engine::Prefab BubblePrefab;   // set up: a board bubble, carrying a Bubble
  engine::Ref<BoardHost> _gameplayController;  // the screen's host, found at creation
  std::unique_ptr<MapData> mapData;  // made by InitBubbleBoard
  bool didFinishLoading = false;
  int bubbleCreatePerFrame = 9999;
  int currentLoadState = 0;  // index in BubbleData of the next bubble to create
  std::vector<engine::Ref<Bubble>> _bubbleList;  // the board list; landed bubbles go in front
  BoardCells _cells;                              // the board list by cell, for lookups
  float lowestBubblePos = 0;  // world y of the lowest bubble, or the board's y
  float lowestBubbleY = 0;    // grid row of that bubble (0 when none is below the board's y)
  std::vector<engine::Ref<Bubble>> _nextProcessList;  // to burst in the next pass, each once
  std::vector<engine::Ref<Bubble>> _connectedList;    // scratch of the searches
  engine::Ref<Bubble> _lastFlyingBubble;              // landed and not yet processed
  float movingspeed = 0.03f;                          // world units per frame

  // ---- engine hooks
  void Awake() override;   // the creation step
  void Start() override;   // finds the host if it was not there at creation
  void Update() override;  // the per-frame step

  // ---- IBubbleBoard
  bool isDoneLoading() override { return didFinishLoading; }
  MapData* getMapData() override { return mapData.get(); }
  std::vector<engine::Ref<Bubble>>* getBubbleList() override { return &_bubbleList; }
  void InitBubbleBoard() override;
  void AddFlyingBubble(Bubble* b) override;
  int GetRandomColor() override;
  void DropEveryThing() override;
  bool MeetAnyBubble(engine::Vec3 position) override;

  // ---- grid
  bool CheckLeftDisplacement(int y) const;  // row y is a full row
  float GetMapDisplacement() const;         // sideways shift of the layout (world units)
  Bubble* CreateBubbleAt(int x, int y, int color);
  void SetBubbleLinks(Bubble* bubble);
  Bubble* GetBubbleAtGrid(int x, int y);
  // Cell <-> offset from the board object under this layout's row rule.
  engine::Vec3 CellPosition(int x, int y) const;
  BoardGrid::Cell PositionToCell(engine::Vec3 offset) const;

  // ---- rules
  void GetConnectedBubble(Bubble* bubble, std::vector<engine::Ref<Bubble>>& container, int times, int condition);
  void UpdateProcessList();
  void ActiveThunderEffect(Bubble* root);
  void ActivePlasmaEffect(int color);
  void UpdateChangingBubbles();

  // ---- per-frame parts
  void UpdateLoadingMap();
  void UpdateBoardedBubbles();
  void UpdateMoving();
  void UpdateFlyingBubble();
  void UpdateWinLose();
  // The height the board glides to: TopLimit for a short mass, else the lowest bubble at
  // BotLimit.
  float TargetHeight() const;

 private:
  BoardHost* Controller();
  BoardRules Rules();
  bool StartsWithLeft() const { return mapData && mapData->isStartWithLeft; }
};
