// SPDX-License-Identifier: MIT
#include "gameplay/ArrowController.h"

#include "board/Bubble.h"
#include "board/IBubbleBoard.h"
#include "board/PlayArea.h"
#include "data/BubbleIds.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/GameplayController.h"

namespace {
constexpr float kDotSpacing = 0.2f;
constexpr float kLeftLimit = PlayArea::LeftWall + PlayArea::WallMargin;
constexpr float kRightLimit = PlayArea::RightWall - PlayArea::WallMargin;
constexpr int kShortBounceLine = 2;
constexpr int kLongBounceLine = 20;
constexpr int kEndlessBounceLine = 8;
}  // namespace

void ArrowController::Awake() {
  if (startPoint) gameObject()->SetPosition(startPoint->position());
}

void ArrowController::Show(engine::GameObject* obj, bool shown) {
  if (obj && obj->activeSelf() != shown) obj->SetActive(shown);
}

bool ArrowController::MeetsBoard(engine::Vec3 pos) const {
  if (!gameplayController || !gameplayController->_bubbleBoard) return false;
  return gameplayController->_bubbleBoard->MeetAnyBubble(pos);
}

// Meant to run once: both lists are appended to, so a second call would add a second set of dots
// over the first.
void ArrowController::CreateDots() {
  lengthExtend = GlobalData::GetCurrentLevel() < LimitLevel ? kShortBounceLine : kLongBounceLine;
  // Endless mode overrides whichever length the level gave.
  if (GlobalData::gameMode == GlobalData::ENDLESS_MODE) lengthExtend = kEndlessBounceLine;
  if (!DotObject) return;
  for (int i = 0; i < lengthNormal; ++i) {
    engine::GameObject* dot = engine::Instantiate(DotObject, gameObject());
    // The main line starts one spacing out, at 0.2, 0.4 and so on, while the bounce line below
    // starts at 0, so its first dot lies on the holder itself, at the wall.
    dot->localPosition = {kDotSpacing * static_cast<float>(i) + kDotSpacing, 0, 0};
    ArrowParts.push_back(dot);
  }
  if (!extender) return;
  for (int j = 0; j < lengthExtend; ++j) {
    engine::GameObject* dot = engine::Instantiate(DotObject, extender.get());
    dot->localPosition = {kDotSpacing * static_cast<float>(j), 0, 0};
    extenderParts.push_back(dot);
  }
}

bool ArrowController::CheckPos(engine::Vec3 pos) {
  // The board is tested before the walls, so a dot that both meets a bubble and lies past a wall
  // ends the line without a bounce.
  if (MeetsBoard(pos)) {
    stopped = true;
    return false;
  }
  if (pos.x < kLeftLimit) needExtend = -1;
  else if (pos.x > kRightLimit) needExtend = 1;
  else return true;
  stopped = true;
  bounceY = pos.y;
  return false;
}

// Clears the last result and lets CheckPos refill it dot by dot from the launcher outwards. The
// first dot to meet a bubble or pass a wall ends the line, and the dots after it are hidden
// untested. needExtend is still 0 if a bubble ended it, so no bounce line shows.
void ArrowController::UpdateArrow() {
  stopped = false;
  needExtend = 0;
  bounceY = 0;
  for (const auto& dot : ArrowParts) {
    engine::GameObject* d = dot.get();
    if (!d) continue;
    if (stopped) Show(d, false);
    else Show(d, CheckPos(d->position()));
  }
  if (!extender) return;
  if (needExtend == 0) {
    Show(extender.get(), false);
    return;
  }
  // These tests see the bounce line where the previous update left it; it moves below.
  bool blocked = false;
  for (const auto& dot : extenderParts) {
    engine::GameObject* d = dot.get();
    if (!d) continue;
    if (blocked) {
      Show(d, false);
      continue;
    }
    const engine::Vec3 p = d->position();
    if (MeetsBoard(p)) {
      Show(d, false);
      blocked = true;
    } else {
      // A dot past either wall is hidden but does not block the ones after it, unlike a dot that
      // meets a bubble.
      Show(d, !(p.x < kLeftLimit || p.x > kRightLimit));
    }
  }
  const engine::Vec3 at = extender->position();
  extender->SetPosition({needExtend == 1 ? kRightLimit : kLeftLimit, bounceY, at.z});
  const engine::Vec3 guide = gameObject()->eulerAngles();
  // Mirrors the aim about the vertical: a guide at 60 degrees gives a bounce line at 120, climbing
  // equally steeply the other way.
  extender->SetEulerAngles({guide.x, guide.y, 180.f - guide.z});
  Show(extender.get(), true);
}

void ArrowController::UpdateDotColor(int id) {
  // Repainting is skipped while the colour stays the same, so this can be called often at little
  // cost.
  if (!BubbleIds::IsColour(id) || id == currentID) return;
  currentID = id;
  const size_t index = static_cast<size_t>(id - 1);
  if (index >= colorPack.size()) return;
  const engine::Sprite& look = colorPack[index];
  auto paint = [&look](const std::vector<engine::Ref<engine::GameObject>>& dots) {
    for (const auto& dot : dots)
      if (dot)
        if (auto* r = dot->GetComponentInChildren<engine::SpriteRenderer>(true)) r->sprite = look;
  };
  paint(ArrowParts);
  paint(extenderParts);
}
