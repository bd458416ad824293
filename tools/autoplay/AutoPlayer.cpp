// SPDX-License-Identifier: MIT
#include "tools/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "board/Bubble.h"
#include "board/BubbleBoard.h"
#include "board/IBubbleBoard.h"
#include "board/ShotPredictor.h"
#include "data/MapData.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/UIRect.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"

namespace tools {
namespace {

// Aim points and held presses are kept in world units, while the input queue takes pixels. Without
// a camera the point goes through unchanged.
engine::Vec2 ToPixels(engine::Vec2 world) {
  engine::Camera* cam = engine::Camera::main();
  return cam ? cam->WorldToScreenPoint({world.x, world.y, 0}) : world;
}

bool Inside(const engine::Ref<engine::GameObject>& area, engine::Vec2 p) {
  return GameplayController::IsInside({p.x, p.y, 0}, area.get());
}

// A player reads the stage panel this long before pressing Continue.
constexpr int kPanelReadingFrames = 45;

bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

// Walks outward along the ray in steps of 0.05 until a point and one 0.3 beyond it both lie in the
// area, then gives the further one: if the ray is inside from 0.6 on, the press lands 0.9 from the
// launcher.
std::optional<engine::Vec2> AimPoint(const GameplayController& gc, float degrees) {
  if (!gc.parts.LoadedPosition) return std::nullopt;
  engine::Vec3 l = gc.parts.LoadedPosition->position();
  float a = degrees * engine::kDeg2Rad;
  for (float d = 0.6f; d <= 6.f; d += 0.05f) {
    engine::Vec2 p{l.x + std::cos(a) * d, l.y + std::sin(a) * d};
    engine::Vec2 further{l.x + std::cos(a) * (d + 0.3f), l.y + std::sin(a) * (d + 0.3f)};
    if (Inside(gc.parts.touchableArea, p) && Inside(gc.parts.touchableArea, further)) return further;
  }
  return std::nullopt;
}

bool AutoPlayer::ReadyToAim(const GameplayController& gc) const {
  return gc.gameStarted && !gc.gameEnded && !gc.gamePaused && gc._loadedBubble && !gc._loadedBubble->isMoving &&
         gc.FlyingBubbles().empty() && gc.KillList.empty() && gc.DropList.empty();
}

// Does at most one thing per call: lets go of a held press, handles the ended game, taps away the
// opening, waits, or aims. A press and its release thus fall in separate calls, and the release
// comes first so that the game-state checks below can't leave it held.
void AutoPlayer::Feed(engine::Engine& engine) {
  GameplayController* gc = GameplayController::Find();
  if (!gc || !gc->parts.LoadedPosition) return;
  engine::Input& input = engine.input();
  const long long frame = engine.frameCount();

  if (pending_ != Pending::None) {
    input.QueuePointerUp(ToPixels({pendingX_, pendingY_}));
    if (pending_ == Pending::Release) {
      ++shots_;
      swappedThisTurn_ = false;
      settleUntil_ = frame + 8;
    } else if (pending_ == Pending::ButtonRelease) {
      settleUntil_ = frame + 2;
    } else {
      settleUntil_ = frame + 22;  // the swap hop takes 0.3 s
    }
    pending_ = Pending::None;
    return;
  }
  if (gc->gameEnded) {
    if (endedAt_ < 0) endedAt_ = frame;
    ContinueEndless(engine, *gc);
    return;
  }
  // Endless play goes on after a stage panel: both marks are cleared so that done() times the next
  // end afresh and the next panel can be pressed.
  endedAt_ = -1;
  panelSeenAt_ = -1;
  // Skip the opening pan the way a player would: a tap in the aiming area.
  if (gc->allLoadingDone && !gc->startGamePhase1Ended && !gc->gameStarted) {
    if (auto p = AimPoint(*gc, 90.f)) {
      input.QueuePointerDown(ToPixels(*p));
      // Released as a swap and not as a shot, so this tap adds nothing to shots_.
      pending_ = Pending::SwapRelease;
      pendingX_ = p->x;
      pendingY_ = p->y;
    }
    return;
  }
  if (!ReadyToAim(*gc)) {
    // While the game is busy the wait moves along: last busy at frame 100, it aims from 102 at the
    // earliest. The max keeps a longer wait, such as the 22 frames after a swap.
    settleUntil_ = std::max(settleUntil_, frame + 2);
    return;
  }
  // Wait for the puzzle board to stop gliding after a pass (the endless mass never stops).
  const bool glides = dynamic_cast<BubbleBoard*>(gc->_bubbleBoard.get()) != nullptr;
  float boardY = glides ? gc->_bubbleBoard->gameObject()->position().y : 0.f;
  if (boardY != lastBoardY_) {
    lastBoardY_ = boardY;
    lastBoardMove_ = frame;
  }
  if (frame < settleUntil_ || frame - lastBoardMove_ < 3) return;
  Aim(engine, *gc);
}

void AutoPlayer::Aim(engine::Engine& engine, GameplayController& gc) {
  IBubbleBoard* board = gc._bubbleBoard.get();
  if (!board || !board->getBubbleList()) return;
  BoardSnapshot snapshot = SnapshotOf(*board);
  // The press goes in this frame and the shot leaves in the next: a drifting board moves once
  // more before the shot is first looked at.
  snapshot.Advance(1);
  ShotPredictor predictor(std::move(snapshot));
  const engine::Vec3 launcher = gc.parts.LoadedPosition->position();

  struct Choice {
    // If no angle gives a usable landing, the choice stays at 90, straight up.
    float degrees = 90;
    float score = -1e9f;
  };
  auto best = [&](int colour) {
    Choice c;
    for (float deg = 10.f; deg <= 170.f; deg += 0.5f) {
      ShotOutcome o = predictor.Predict(launcher, deg, colour, gc._FlyingSpeedDiv);
      if (!o.lands) continue;
      if (!skill_.planBounces && o.wallBounces > 0) continue;
      // A hair of randomness keeps equal choices from always falling the same way.
      float jitter = engine.random().Range(0.f, 0.01f);
      if (o.score + jitter > c.score) {
        c.score = o.score + jitter;
        c.degrees = deg;
      }
    }
    return c;
  };
  Choice loaded = best(gc._loadedBubble->ID);
  if (skill_.lookAhead && !swappedThisTurn_ && gc._waitingBubble && !gc._waitingBubble->isMoving &&
      gc.parts.swapBubbleArea) {
    Choice waiting = best(gc._waitingBubble->ID);
    // The margin outweighs the jitter of up to 0.01: with the loaded bubble at 3.0, the waiting
    // one must beat 3.5.
    if (waiting.score > loaded.score + 0.5f) {
      engine::Vec3 w = gc.parts.swapBubbleArea->position();
      // A press in the aiming area would count as an aim, so the tap is made only at a point
      // outside it.
      if (Inside(gc.parts.swapBubbleArea, {w.x, w.y}) && !Inside(gc.parts.touchableArea, {w.x, w.y})) {
        engine.input().QueuePointerDown(ToPixels({w.x, w.y}));
        pending_ = Pending::SwapRelease;
        pendingX_ = w.x;
        pendingY_ = w.y;
        // Stops the player from swapping back and forth; cleared when the next shot is released.
        swappedThisTurn_ = true;
        return;
      }
    }
  }
  // The error is added after the choice, so the player picks as if its hand were exact. If there
  // is no point to press, nothing is pending and the next frame tries again.
  std::optional<engine::Vec2> p = AimPoint(gc, Shake(engine, loaded.degrees));
  if (!p) return;
  engine.input().QueuePointerDown(ToPixels(*p));
  pending_ = Pending::Release;
  pendingX_ = p->x;
  pendingY_ = p->y;
}

float AutoPlayer::Shake(engine::Engine& engine, float degrees) const {
  if (skill_.aimNoiseDegrees <= 0) return degrees;
  // A normal error (Box-Muller from two uniform draws), kept within the angles the aim sweeps.
  const float u1 = std::max(engine.random().Value(), 1e-7f);
  const float u2 = engine.random().Value();
  const float z = std::sqrt(-2.f * std::log(u1)) * std::cos(360.f * engine::kDeg2Rad * u2);
  return std::clamp(degrees + skill_.aimNoiseDegrees * z, 10.f, 170.f);
}

bool AutoPlayer::ContinueEndless(engine::Engine& engine, GameplayController& gc) {
  GameSceneController* gsc = gc.gameSceneController.get();
  if (!gsc || !Shown(gsc->EndlessWinMenu)) return false;
  const long long frame = engine.frameCount();
  if (panelSeenAt_ < 0) panelSeenAt_ = frame;
  if (frame - panelSeenAt_ < kPanelReadingFrames) return true;
  engine::GameObject* next = gsc->EndlessWinMenu->Find("Window/Next");
  auto* rect = next ? next->GetComponent<engine::UIRect>() : nullptr;
  if (!rect) return true;
  const engine::Rect r = rect->GetScreenRect();
  engine.input().QueuePointerDown({r.x + r.w / 2, r.y + r.h / 2});
  pending_ = Pending::ButtonRelease;
  // The release goes through the world-to-pixel step: keep the pixel's world point.
  if (engine::Camera* cam = engine::Camera::main()) {
    const engine::Vec3 w = cam->ScreenToWorldPoint({r.x + r.w / 2, r.y + r.h / 2});
    pendingX_ = w.x;
    pendingY_ = w.y;
  }
  // A mark in the future makes the waiting time above negative: pressed at frame 1000, the mark is
  // 4600 and no second press comes before 4645, unless Feed clears it when play resumes.
  panelSeenAt_ = frame + 60 * 60;  // one press per panel
  return true;
}

bool AutoPlayer::done(engine::Engine& engine) const {
  GameplayController* gc = GameplayController::Find();
  if (!gc) return true;
  // Feed sets endedAt_, so without a Feed call after the end this stays false.
  if (!gc->gameEnded || endedAt_ < 0) return false;
  if (GameSceneController* gsc = gc->gameSceneController.get()) {
    if (Shown(gsc->EndlessWinMenu)) return false;
    bool panel = (gsc->WinMenu && gsc->WinMenu->activeSelf()) || (gsc->LoseMenu && gsc->LoseMenu->activeSelf());
    if (panel) return true;
  }
  // With no end panel up, the wait runs out after 1800 frames, 30 s at 60 a second.
  return engine.frameCount() - endedAt_ > 60 * 30;
}

}  // namespace tools
