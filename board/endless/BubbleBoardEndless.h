// SPDX-License-Identifier: MIT
#pragma once
// The endless board: no level file; it builds its mass from rows of random bubbles added on
// top and lets the whole mass sink towards the launcher. Each frame of play it scans the mass,
// adds a row on top whenever the top has sunk below the top of the field (out of sight, under
// the head-up display), and moves it: a slow creep that slows further near the launcher, a
// quick pull-down when play has cleared it high, a halt with the danger timer running while
// its lowest bubble is below the danger line. A stage is won when the host's score reaches
// its stage target; the game is lost when the danger timer runs out or nothing is left to
// fire.
//
// Grid, links, landing and the processing pass are the puzzle board's (BoardRules), with
// three differences: rows are numbered upward (row 0 is the first row made; each new row sits
// one pitch higher), the mass hangs from the top row (the row made last), and a matching
// group raises the combo count only up to 15.
//
// It lives on the board object the controller makes from its endless template and reports to
// the screen's BoardHost. Unlike the puzzle board, its step rests while the game is paused.
// The board object is neither rotated nor scaled; its world y is the world y of grid row 0.
#include <memory>
#include <vector>

#include "board/RuleBoard.h"
#include "data/MapData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Bubble;
class BoardHost;

class BubbleBoardEndless : public RuleBoard {
 public:
  // The danger line: world y below which the lowest bubble puts the game in danger.
  static constexpr float BottomLimit = -1.0f;
  // Seconds the mass may stay below the danger line.
  static constexpr float DANGER_TIME = 10.0f;
  // Seconds of a fast pull-down.
  static constexpr float PULL_DOWN_TIME = 0.2f;
  // Row 0 is placed at this world y.
  static constexpr float kStartY = 3.0f;
  // The top of the mass is topped up with a row whenever it is below this world y.
  static constexpr float kRowTopUpBelow = 4.0f;
  // Per-frame moves (world units).
  static constexpr float kSinkStep = 0.005f;
  static constexpr float kSlowSinkStep = 0.001f;
  static constexpr float kSlowSinkBelow = 1.0f;  // the lowest bubble's y under which it slows
  static constexpr float kPullDownStep = 0.02f;
  static constexpr float kMoveBackStep = 0.01f;
  // Colours of the rows never go past this many.
  static constexpr int kMaxBubbleTypes = 9;
  // A matching group raises the combo count only while it is below this.
  static constexpr int kComboLimit = 15;

  // needUpdateBoard, BubblePrefab, the host and the board's lists: see RuleBoard.
  std::unique_ptr<MapData> mapData;  // the empty endless layout, made by InitBubbleBoard
  int _currentRowCount = 0;          // rows made so far; the next row gets this number
  int _bubbleEachRow = 10;           // bubbles per made row (cells x = 0 .. 9)
  int bubbleTypes = 4;               // rows use colours 1 .. bubbleTypes
  bool didFinishLoading = false;
  int loadingRowsPerFrame = 1;
  int initBubbleRow = 10;
  int currentLoadState = 0;         // starting rows made so far
  float lowestBubblePos = 0;        // world y of the lowest bubble, 4.0 when none is lower
  float highestBubblePos = 0;       // world y of the highest bubble, BotWall when none is higher
  float pullDownTime = 0;           // seconds left of a fast pull-down
  float moveBackTime = 0;           // seconds left of a move back upwards (only a start value sets it)
  bool onWarning = false;           // the mass is (or was, until the next normal step) below the line
  float dangerTimer = DANGER_TIME;  // seconds left before the danger line ends the game
  // One in this many bubbles of a row made during play is of the kind; tested in this order,
  // each with a draw of its own. A rate below 1 (which only content could give) never hits.
  int THUNDER_RATE = 300;
  int PLASMA_RATE = 500;
  int CHANGING_RATE = 100;
  int IRON_RATE = 100;
  int SQUIRREL_RATE = 200;

  // ---- engine hooks
  void Awake() override;   // the creation step
  void Update() override;  // the per-frame step

  // ---- IBubbleBoard (the rest: RuleBoard)
  bool isDoneLoading() override { return didFinishLoading; }
  MapData* getMapData() override { return mapData.get(); }
  void InitBubbleBoard() override;
  void increaseBubbleType() override;

  // ---- rows and grid (odd rows are full rows)
  void CreateBubbleRow();
  float GetMapDisplacement() const;  // always half a pitch
  // The row that holds the mass: the one made last.
  int TopRow() const { return _currentRowCount - 1; }

  // ---- rules
  void UpdateProcessList();

  // ---- per-frame parts
  void UpdateLoadingMap();
  void UpdateBoardedBubbles();
  void UpdateMoving();
  void UpdateFlyingBubble();
  void UpdateWinLose();

  // How far the board moves this frame as the vertical move stands (world units, down
  // negative), for anything that predicts where the mass will be. Does not step the timers.
  float PlannedMove() const;

 protected:
  bool StartsWithLeft() const override { return false; }

 private:
  // Draws the id of the bubble at one cell of a new row.
  int DrawRowBubbleId();
};
