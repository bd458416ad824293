// SPDX-License-Identifier: MIT
#include "board/Bubble.h"

#include <algorithm>
#include <cmath>

#include "board/BoardHost.h"
#include "board/ShotPhysics.h"
#include "data/BubbleIds.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Rises from 0 at t = 0 to length at t = length and back to 0 at 2 * length, repeating.
float PingPong(float t, float length) {
  // fmod by a zero length gives NaN, which would spread into the position, so an empty length is a
  // flat 0.
  if (length <= 0) return 0;
  const float m = std::fmod(t, 2 * length);
  // With length 0.2, t = 0.1 gives 0.2 - 0.1 = 0.1, t = 0.2 gives 0.2 and t = 0.3 gives 0.1 again.
  return length - std::fabs(m - length);
}

}  // namespace

void Bubble::Start() {
  // A queue bubble starts its rise in the frame it is made; that tween owns isMoving until
  // it arrives, or the controller would load a bubble that is still on its way.
  if (RunningSequenceCount() == 0) isMoving = false;
  gameplayController = BoardHost::Find();
}

// Looks the host up again whenever the stored Ref is empty, so a call before Start works too. The
// result can still be null; callers check it.
BoardHost* Bubble::Controller() {
  if (!gameplayController) gameplayController = BoardHost::Find();
  return gameplayController.get();
}

// Colours 1 to 10 use entries 0 to 9 through the default; the named kinds sit at 10 to 15 in an
// order of their own, so iron (13) is entry 10, not 12. Ids 11, 12 and 16 also reach the default
// and share the entries of iron, wild and anchor.
int Bubble::PlainSpriteIndex(int id) {
  switch (id) {
    case BubbleIds::kIron: return 10;
    case BubbleIds::kThunder: return 13;
    case BubbleIds::kAnchor: return 15;
    case BubbleIds::kPlasma: return 14;
    case BubbleIds::kWild: return 11;
    case BubbleIds::kBomb: return 12;
    default: return id - 1;
  }
}

void Bubble::DestroyShowingPart() {
  if (engine::GameObject* part = ShowingPart.get()) {
    // Hidden now, gone at this frame's destroy point: the bubble never shows two parts.
    part->SetActive(false);
    engine::Destroy(part);
  }
  ShowingPart = nullptr;
  showingKind = PartKind::None;
}

// Replaces the shown part with a new child made from the template. An index outside the table is
// logged and leaves an empty sprite, but the part is still made and recorded, so ShowingPart and
// showingKind stay in step.
engine::GameObject* Bubble::MakePart(const engine::Prefab& part, const std::vector<engine::Sprite>& sprites, int index,
                                     PartKind kind) {
  DestroyShowingPart();
  engine::GameObject* obj = engine::Instantiate(part, gameObject());
  obj->name = part.name;
  engine::Sprite sprite;
  if (index >= 0 && index < static_cast<int>(sprites.size())) {
    sprite = sprites[static_cast<size_t>(index)];
  } else {
    engine::Debug::LogError("Bubble: no sprite " + std::to_string(index) + " for bubble ID " + std::to_string(ID) +
                            " special " + std::to_string(special) + " in part " + part.name);
  }
  if (auto* renderer = obj->GetComponentInChildren<engine::SpriteRenderer>(true)) renderer->sprite = sprite;
  ShowingPart = obj;
  showingKind = kind;
  return obj;
}

void Bubble::SetBubbleColor(int id, bool animateTouch) {
  // The same ids the level loader takes, plus the combo's wild and bomb. Anything else is
  // still decoded (a bad id never stops the game) but said so.
  if (!BubbleIds::IsBubbleId(id)) engine::Debug::LogWarning("Bubble: id " + std::to_string(id) + " is not a bubble id");
  // Must happen here and not only in MakePart: an id such as 300 decodes to ID 3, special 0 and
  // makes no part, and the old look would otherwise stay on. The check near the end then logs it.
  DestroyShowingPart();
  special = 0;
  if (id <= BubbleIds::kLastPlainId) {
    ID = id;
    MakePart(TheBubble, BubbleSprites, PlainSpriteIndex(id), PartKind::Plain);
  } else {
    const auto u = static_cast<unsigned>(id);
    constexpr auto step = static_cast<unsigned>(BubbleIds::kSpecialStep);
    ID = static_cast<int>(u / step);
    special = static_cast<int>(u % step);
  }
  // 3005 splits into 30 and 5; 30 marks the changing kind, so the remainder 5 becomes the colour.
  // Clearing special keeps the switch below from replacing the changing part.
  if (ID == BubbleIds::kChanging) {
    ID = special;
    special = 0;
    MakePart(TheChangingBubble, ChangingBubbleSprites, ID - 1, PartKind::Changing);
  }
  switch (special) {
    case 0: break;
    case BubbleIds::kSpecialRingSquirrel:
      if (engine::GameObject* part = MakePart(TheRingSquirrel, BubbleRingSprites, ID - 1, PartKind::RingSquirrel)) {
        engine::GameObject* badge = part->Find("Badge");
        auto* renderer = badge ? badge->GetComponent<engine::SpriteRenderer>() : nullptr;
        // Colours count from 1 and the table from 0, so colour 3 takes entry 2. A part without the
        // child, or a table too short for the colour, keeps what the template shows.
        if (renderer && ID >= 1 && ID <= static_cast<int>(BubbleRingBadgeSprites.size()))
          renderer->sprite = BubbleRingBadgeSprites[static_cast<size_t>(ID - 1)];
      }
      break;
    case BubbleIds::kSpecialBlank: MakePart(TheBlankBubble, BlankBubbleSprites, ID - 1, PartKind::Blank); break;
    case BubbleIds::kSpecialFrozen:
      // UnFreeze leaves its overlay in place as a child, so a bubble frozen again would otherwise
      // carry two.
      if (engine::GameObject* old = Frosty.get()) engine::Destroy(old);
      Frosty = engine::Instantiate(FrostyPrefab, gameObject());
      Frosty->name = FrostyPrefab.name;
      MakePart(TheBubble, BubbleSprites, ID - 1, PartKind::Plain);
      isFreezed = true;
      break;
    default: MakePart(TheBubble, BubbleSprites, ID - 1, PartKind::Plain); break;
  }
  if (!ShowingPart) engine::Debug::LogError("Bubble: id " + std::to_string(id) + " has no part to show");
  if (animateTouch) PlayTouchAnimation();
  SetPartVisible();
}

void Bubble::SetPartVisible() {
  if (engine::GameObject* part = ShowingPart.get()) part->localScale = {1, 1, 1};
}

engine::Animator* Bubble::PartAnimator() const {
  engine::GameObject* part = ShowingPart.get();
  return part ? part->GetComponentInChildren<engine::Animator>(true) : nullptr;
}

void Bubble::PlayTouchAnimation() {
  engine::Animator* anim = PartAnimator();
  if (!anim) return;
  anim->SetEnabled(true);
  if (showingKind == PartKind::Changing || showingKind == PartKind::RingSquirrel || showingKind == PartKind::Blank) {
    anim->Play("Touched");
  } else {
    anim->Play("Touched-ID-" + std::to_string(ID));
    anim->SetTrigger("Touch");
  }
}

void Bubble::PlayBreakAnimation() {
  engine::Animator* anim = PartAnimator();
  if (!anim) return;
  anim->SetEnabled(true);
  anim->Play(ID == BubbleIds::kBomb ? "BombBroken" : "Broken");
}

void Bubble::ClearPartChildren() {
  engine::GameObject* part = ShowingPart.get();
  if (!part) return;
  for (const auto& child : part->children()) engine::Destroy(child.get());
}

void Bubble::UpdateMove() {
  if (!isMoving) return;
  engine::GameObject* go = gameObject();
  engine::Vec3 p = go->position();
  // Each position is written to the object before the check runs, so a check that reads the bubble
  // itself sees the same place as its argument. With no check installed, every position counts as
  // in the field.
  const int code = ShotPhysics::FlightStep(p, velocity, [&](engine::Vec3& at) {
    go->SetPosition(at);
    at = go->position();
    return motionDelegate ? motionDelegate(at, this) : ShotPhysics::kInField;
  });
  go->SetPosition(p);
  if (code == ShotPhysics::kBelowBottom) {
    // Runs on the host so that a later moveTo on this bubble cannot cut it short.
    if (BoardHost* c = Controller()) {
      c->StartSequence(kill(), this);
    } else {
      // With no host the burst runs on the bubble itself, where a later moveTo would stop it.
      StartSequence(kill());
    }
  }
}

void Bubble::DisconnectBubble(bool isKilled) {
  for (const auto& ref : linkedBubbles) {
    Bubble* n = ref.get();
    if (!n) continue;
    // Only the neighbour's list shrinks, never the one being walked, so the loop stays valid.
    // Every entry naming this bubble goes, duplicates included.
    std::erase_if(n->linkedBubbles, [this](const engine::Ref<Bubble>& r) { return r.get() == this; });
    if (isKilled && n->isFreezed) n->UnFreeze();
  }
}

void Bubble::UnFreeze() {
  // Several neighbours may burst around the same frozen bubble; only the first call fires the
  // trigger.
  if (!isFreezed) return;
  if (engine::GameObject* frost = Frosty.get()) {
    if (auto* anim = frost->GetComponentInChildren<engine::Animator>(true)) {
      anim->SetEnabled(true);
      anim->SetTrigger("Die");
    }
  }
  isFreezed = false;
}

void Bubble::moveTo(engine::Vec3 destination, float duration, engine::Vec3 manipulate) {
  // An earlier tween left running would go on writing its own position each frame and clear
  // isMoving when it ended.
  StopAllSequences();
  StartSequence(tweenTo(destination, duration, manipulate));
}

engine::Task Bubble::tweenTo(engine::Vec3 destination, float duration, engine::Vec3 manipulate) {
  isMoving = true;
  float t = 0;
  engine::GameObject* go = gameObject();
  const engine::Vec3 start = go->position();
  // Ends on time or on coming within 0.05 of the destination, whichever is first; a move that
  // starts that close skips the lift entirely. A duration of 0 never enters the loop, so the
  // division below is not reached with it.
  while (engine::Vec3::Distance(go->position(), destination) >= 0.05f && t < duration) {
    t += engine::Time::deltaTime();
    // The last frame can carry t past duration; the clamp keeps the bubble from overshooting.
    const float along = std::min(1.f, t / duration);
    // A duration of 0.4 peaks at 0.2 of manipulate after 0.2 s. A duration of 4 would peak at 2,
    // so the clamp holds the full lift from second 1 to second 3.
    const float lift = std::min(1.f, PingPong(t, duration / 2));
    go->SetPosition(start + (destination - start) * along + manipulate * lift);
    co_await engine::NextFrame();
  }
  // The loop can stop short of the destination, so the exact place is set here before isMoving
  // reports the arrival.
  go->SetPosition(destination);
  isMoving = false;
}
