// SPDX-License-Identifier: MIT
#pragma once
// The aiming guide: a main line of dots along the aim and a bounce line that mirrors it off
// the side wall where the main line leaves the field. The guide object is turned about the
// view axis so its local x axis points along the aim; the dots sit on that axis, 0.2 world
// units apart. Dots are made once per game (CreateDots) and afterwards only shown, hidden and
// recoloured.
//
// Fields marked "set up" are placed by the screen's content.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

class GameplayController;

class ArrowController : public engine::Component {
 public:
  int lengthNormal = 0;                   // set up: dots on the main line
  int lengthExtend = 0;                   // dots on the bounce line: 2 below LimitLevel, 20 from it, 8 endless
  engine::Prefab DotObject;               // set up: one dot (carries a SpriteRenderer)
  std::vector<engine::Sprite> colorPack;  // set up: element k - 1 shows colour id k (1..10)
  std::vector<engine::Ref<engine::GameObject>> ArrowParts;     // main line, nearest first
  engine::Ref<GameplayController> gameplayController;          // set up
  engine::Ref<engine::GameObject> extender;                    // set up: holder of the bounce line
  std::vector<engine::Ref<engine::GameObject>> extenderParts;  // bounce line, nearest first
  engine::Ref<engine::GameObject> startPoint;                  // set up: where the guide stands
  int currentID = -1;
  int LimitLevel = 0;  // set up: first puzzle level with the long bounce line
  bool stopped = false;
  int needExtend = 0;  // where the main line left the field: 0 nowhere, -1 left, 1 right
  float bounceY = 0;   // world y of the dot that crossed a wall

  // On creation: the guide stands at startPoint's world position.
  void Awake() override;

  // Makes the dots (once, from the controller's creation step).
  void CreateDots();
  // Walks the main line against the board and the walls and places the bounce line.
  void UpdateArrow();
  // May a dot be shown at pos? Records a stop (it meets the board) or a bounce (a wall).
  bool CheckPos(engine::Vec3 pos);
  // Paints every dot in colour id (1..10); other ids leave the dots as they are.
  void UpdateDotColor(int id);

 private:
  bool MeetsBoard(engine::Vec3 pos) const;
  static void Show(engine::GameObject* obj, bool shown);
};
