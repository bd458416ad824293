// SPDX-License-Identifier: MIT
#include "content/PlayField.h"

#include "board/BubbleBoard.h"
#include "board/endless/BubbleBoardEndless.h"
#include "content/BubbleTemplates.h"
#include "content/Clips.h"
#include "content/Layout.h"
#include "content/WorldKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "menus/AmbientMotion.h"
#include "menus/MovingQueue.h"

namespace content::playfield {

using namespace layout;

namespace {

engine::GameObject* Empty(engine::GameObject& parent, const char* name, engine::Vec3 at) {
  engine::GameObject* obj = parent.engine().CreateObject(name, &parent);
  obj->localPosition = at;
  return obj;
}

engine::GameObject* Picture(engine::GameObject& parent, const char* name, const char* art, engine::Vec3 at,
                            engine::Vec2 size, int sortingOrder) {
  return world::SpriteChild(parent, name, engine::Sprite(art), at, size, sortingOrder)->gameObject();
}

}  // namespace

engine::GameObject* BuildCamera(engine::Engine& engine, Objects& out) {
  engine::GameObject* cam = engine.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->localPosition = kCameraPosition;
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = kViewSize;
  camera->backgroundColor = engine::Color::Hex(0x9fd8f0);
  // A window wider or taller than the view shows the glade softly blurred and a little
  // darker beyond it, rather than black bars.
  camera->letterboxArt = engine::Sprite("bg_game");
  camera->letterboxTint = engine::Color{0.78f, 0.8f, 0.8f, 1};
  cam->AddComponent<MovingQueue>();

  // The glade and the rails hang from the view: the opening pan slides the board past them.
  Picture(*cam, "Background", "bg_game", {0, 0, kBackgroundZ}, {2 * kViewHalfWidth, 2 * kViewHalfHeight},
          order::kBackground);
  Picture(*cam, "LeftRail", "wall_left", {kLeftRailX, kRailCentreY, kBackgroundZ}, kRailSize, order::kRails);
  Picture(*cam, "RightRail", "wall_right", {kRightRailX, kRailCentreY, kBackgroundZ}, kRailSize, order::kRails);

  const engine::Vec3 target = UiToWorld({kCounterIconCentre.x, kFaceTargetUiY});
  out.counterAnchor = Empty(*cam, "SquirrelCounterAnchor", {target.x, target.y, kBackgroundZ - 2});
  out.camera = cam;
  return cam;
}

void BuildField(engine::GameObject& world, Objects& out) {
  out.loadedPosition = Empty(world, "LoadedPosition", kLoadedPosition);
  out.waitingPosition = Empty(world, "WaitingPosition", kWaitingPosition);
  Picture(world, "Launcher", "launcher", kLauncherPosition, kLauncherSize, order::kGround);
  Picture(world, "WaitingPad", "waiting_pad", kWaitingPadPosition, kWaitingPadSize, order::kGround);
  // The stump's front and the grass under it draw over the queue, so a new bubble rises out
  // of the stump rather than across the ground.
  Picture(world, "WaitingPadFront", "waiting_pad_front", kWaitingPadFrontPosition, kWaitingPadFrontSize,
          order::kGroundFront);

  // Touching the waiting bubble swaps the queue; the badge beside it says so.
  engine::GameObject* swap = Empty(world, "SwapBubbleArea", kWaitingPosition);
  swap->layer = kInputLayer;
  auto* swapShape = swap->AddComponent<engine::CircleCollider2D>();
  swapShape->radius = kSwapAreaRadius;
  swapShape->isTrigger = true;
  engine::GameObject* hint =
      Picture(world, "SwapHint", "swap_hint", kSwapHintPosition, {kSwapHintSize, kSwapHintSize}, order::kGroundText);
  auto* hintAnim = hint->AddComponent<engine::Animator>();
  hintAnim->AddState("Idle", clips::SwapHintIdle());
  hintAnim->SetDefaultState("Idle");
  hint->AddComponent<AmbientMotion>()->states = {"Idle"};
  out.swapBubbleArea = swap;

  // Aiming: the play field between the side pillars, from just above the launcher to the top
  // wall. A press on a pillar or outside the field never fires.
  engine::GameObject* aim = Empty(world, "TouchableArea", {kFieldCentreX, (kAimAreaBottom + kAimAreaTop) / 2, 0});
  aim->layer = kInputLayer;
  auto* aimShape = aim->AddComponent<engine::BoxCollider2D>();
  aimShape->size = {2 * kAimAreaHalfWidth, kAimAreaTop - kAimAreaBottom};
  aimShape->isTrigger = true;
  out.touchableArea = aim;

  // The shots-left sign: a small bubble and the number on its face.
  engine::GameObject* sign =
      Picture(world, "BubbleRemainBoard", "shots_board", kShotsBoardPosition, kShotsBoardSize, order::kGround);
  Picture(*sign, "BubbleIcon", "bubble_02", {-0.26f, kShotsTextOffset.y, -0.01f}, {0.24f, 0.24f}, order::kGroundText);
  engine::GameObject* text = Empty(*sign, "ShotsText", {0.1f, kShotsTextOffset.y, -0.01f});
  out.txtRemain = world::AddText(*text, "", kShotsTextSize, engine::Color::White(), engine::Color::Hex(0x4a2813),
                                 order::kGroundText);
  out.shotsBoard = sign;
  out.subTextRoot = Empty(world, "SubTextRoot", kPenaltyRootPosition);

  engine::GameObject* split =
      Picture(world, "SplitBar", "split_bar", {kFieldCentreX, kEndlessDangerY, 0}, kSplitBarSize, order::kSplitBar);
  split->SetActive(false);
  out.splitBar = split;
}

engine::Prefab ModePuzzlePrefab() {
  engine::Prefab prefab{"BubbleBoard", [](engine::GameObject& obj) {
                          obj.AddComponent<BubbleBoard>()->BubblePrefab = bubbles::BubblePrefab();
                        }};
  prefab.position = kBoardPosition;
  return prefab;
}

engine::Prefab ModeEndlessPrefab() {
  // The board moves itself half a pitch right and up to its starting height as it starts.
  engine::Prefab prefab{"BubbleBoardEndless", [](engine::GameObject& obj) {
                          obj.AddComponent<BubbleBoardEndless>()->BubblePrefab = bubbles::BubblePrefab();
                        }};
  prefab.position = kBoardPosition;
  return prefab;
}

}  // namespace content::playfield
