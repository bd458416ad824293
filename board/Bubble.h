// SPDX-License-Identifier: MIT
#pragma once
// One bubble of the game screen: hanging on the board, waiting or loaded in the launcher
// queue, or in flight. It holds what the bubble is (colour id and special kind), where it sits
// on the board grid, which neighbours it is linked to, and its burst and fall state. It draws
// itself through one child, its shown part, made from one of four part templates.
//
// Bubble ids (the argument of SetBubbleColor, a level cell, the colour of CreateBubbleAt):
//   1..100        ID = id, special = 0
//   101 and up    ID = id / 100, special = id % 100   (301: colour 3 carrying a squirrel)
//   3001..3010    changing bubble: ID = 1..10, special = 0, drawn with the changing part
// ID: 1..10 colours, 13 iron, 14 thunder, 15 anchor, 17 plasma, 18 random-colour placeholder,
//     19 wild, 20 bomb (11, 12, 16 are drawn but have no rule).
// special: 1 ring squirrel, 3 blank, 4 frozen; other values keep the plain look.
//
// Ownership: a board bubble is a child of the board object and is listed by the board; the
// sequences kill(), drop() and shootUp() destroy it. `linkedBubbles` and `rootDelay` are
// references only and may name destroyed bubbles. Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
}
class BoardHost;
class BoardRules;

class Bubble : public engine::Component {
 public:
  // The motion check of a flying bubble: world position and the bubble in, motion code out
  // (0 nothing, 1 beyond the left wall, 2 beyond the right wall, 3 above the top, 4 below the
  // bottom). The board's onBubbleMove is the one the game installs when it is fired; a check
  // holds what it needs by Ref, as the bubble may outlive it.
  using MotionDetectionDelegate = std::function<int(engine::Vec3, Bubble*)>;

  // Grid pitch of the boards in both directions (world units); half of it is the wall margin.
  static constexpr float BUBBLE_RADIUS = 0.425f;
  // Half the side of the square in which a flying bubble meets a board bubble.
  static constexpr float BUBBLE_COLLIDE_RADIUS = 0.25f;

  // Which of the four part templates the shown part was made from.
  enum class PartKind { None, Plain, Changing, RingSquirrel, Blank };

  // ---- set up by the bubble template's content
  engine::Prefab TheBubble, TheChangingBubble, TheRingSquirrel, TheBlankBubble;
  engine::Ref<engine::GameObject> ShowingPart;  // owned child; replaced by SetBubbleColor
  engine::Ref<engine::GameObject> Frosty;       // owned child of a frozen bubble
  engine::Prefab FrostyPrefab;
  // A loose bubble (falling, or launched at a victory) reads as free of the mass: its
  // renderers draw `looseOrderLift` above where they hang (in front of the attached bubbles),
  // the bubble grows to `looseScale`, and `LooseMark` (its shadow, if set) is made as its
  // child until it breaks.
  engine::Prefab LooseMark;
  int looseOrderLift = 0;
  float looseScale = 1.f;
  // Plain part: index by the sprite table for ids up to 100 (at least 16 entries, 18 if the
  // placeholder is drawn), ID - 1 for larger ids. The other three: one per colour.
  std::vector<engine::Sprite> BubbleSprites, BubbleRingSprites, ChangingBubbleSprites, BlankBubbleSprites;
  // One per colour: the colour's badge, shown by the ring-squirrel part's child "Badge" (when
  // the part has one) over its squirrel.
  std::vector<engine::Sprite> BubbleRingBadgeSprites;

  // ---- state
  int ID = 0;
  int special = 0;
  int _positionX = 0;  // grid column; set when a board places the bubble
  int _positionY = 0;  // grid row (0 at the top, negative below)
  bool isFreezed = false;
  bool markedToKill = false;
  bool pointsPaid = false;  // its burst, fall or launch has paid its points
  std::vector<engine::Ref<Bubble>> linkedBubbles;  // neighbour order of the grid
  engine::Ref<BoardHost> gameplayController;       // the screen's host (the game controller)
  bool isMoving = false;
  engine::Vec2 velocity;  // world units per frame while flying
  MotionDetectionDelegate motionDelegate;
  engine::Ref<Bubble> rootDelay;  // where the last connection search measured the pop delay from
  int dieDelayCount = 0;          // pop delay in steps of 0.05 s

  // The kind of the shown part (None before the first SetBubbleColor or for an unusable id).
  PartKind showingKind = PartKind::None;

  // ---- engine hooks
  // Creation step: finds the screen's host; clears isMoving unless a tween started in
  // the frame the bubble was made is still carrying it.
  void Start() override;

  // ---- looks
  // Decodes `id` into ID/special, replaces the shown part (the old one is hidden and
  // destroyed at once), optionally plays the touch animation. A frozen id also makes the frost
  // overlay and sets isFreezed; nothing here clears isFreezed. An id whose sprite does not
  // exist logs an error and shows an empty part rather than failing.
  void SetBubbleColor(int id, bool animateTouch);
  void SetPartVisible();
  // Switches the shown part's animation player on and plays its touch animation:
  // "Touched" for a changing, ring-squirrel or blank part, else "Touched-ID-<ID>" and the
  // trigger "Touch".
  void PlayTouchAnimation();
  // Plays "BombBroken" (ID 20) or "Broken" on the shown part, switching its player on.
  void PlayBreakAnimation();
  // Destroys every child of the shown part.
  void ClearPartChildren();
  // The shown part's animation player, or null (not switched on here).
  engine::Animator* PartAnimator() const;

  // ---- motion
  // The flight step, once per frame while in the board's flight list: x step, wall
  // bounce, y step; a bubble below the bottom starts its burst. Per frame, not per second.
  void UpdateMove();
  // Stops this bubble's own sequences (an earlier tween) and starts tweenTo on it.
  void moveTo(engine::Vec3 destination, float duration, engine::Vec3 manipulate);
  // Moves from the current world position to `destination` in `duration` seconds, lifted by
  // `manipulate` times a triangle wave that peaks at min(1, duration / 2) half-way.
  engine::Task tweenTo(engine::Vec3 destination, float duration, engine::Vec3 manipulate);
  // Write-only property of the motion check.
  void MotionDelegate(MotionDetectionDelegate check) { motionDelegate = std::move(check); }

  // ---- links
  // Takes this bubble out of every live neighbour's list; a burst (isKilled) unfreezes frozen
  // neighbours. The bubble's own list is left as it is.
  void DisconnectBubble(bool isKilled);
  // Ends the frozen state: the overlay plays its "Die" trigger and stays a child.
  void UnFreeze();

  // ---- leaving the game (timed sequences; the host runs them tied to the bubble:
  //      host->StartSequence(bubble->kill(), bubble))
  // Burst: waits the pop delay, costs a shot (blank) or sends a squirrel face (ring squirrel),
  // breaks, vanishes after 1 s, is destroyed 1 s later; +10 points when it vanishes.
  engine::Task kill();
  // Fall: detached from the board and pushed under gravity; breaks after 1 s, gone after 2 s,
  // +10 points then. A squirrel face goes out at once. While loose it bounces off the play
  // field's side walls rather than crossing the rails (also in the launch).
  engine::Task drop();
  // Victory launch: pushed upwards, breaks after 1 s, gone after 2 s with `point` points.
  engine::Task shootUp(int point);

  // The screen's host (the stored one, found again when the bubble has not started).
  BoardHost* Controller();

  // The plain-part sprite index for ID when the id was 100 or less.
  static int PlainSpriteIndex(int id);

 private:
  friend class BoardRules;
  // Book-keeping of the connection searches: equal to the running search's mark while this
  // bubble is in its container.
  unsigned searchMark_ = 0;

  engine::GameObject* MakePart(const engine::Prefab& part, const std::vector<engine::Sprite>& sprites, int index,
                               PartKind kind);
  void DestroyShowingPart();
  void SetBodyFree(engine::Vec2 force, bool push);
  // The loose look above, and the walls that keep a loose bubble between the rails.
  void ShowLoose();
  void EndLoose();
  engine::Task KeepBetweenWalls();
  engine::Ref<engine::GameObject> looseMark_;
  bool loose_ = false;
  void HoldBodyStill();
  void SetColliderEnabled(bool enabled);
  void RemoveRendererAndCollider();
};
