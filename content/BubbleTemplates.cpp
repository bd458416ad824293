// SPDX-License-Identifier: MIT
#include "content/BubbleTemplates.h"

#include <cstdio>

#include "board/Bubble.h"
#include "content/Clips.h"
#include "content/Layout.h"
#include "content/WorldKit.h"
#include "data/BubbleIds.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "menus/AmbientMotion.h"

namespace content::bubbles {

namespace {

// How a bubble leaves the board: a short hop, then a quick fall that ends near the ground
// line when the bubble breaks a second later; the victory launch climbs over half the view.
constexpr float kBodyMass = 0.5f;
constexpr float kBodyGravityScale = 2.f;

std::vector<engine::Sprite> Numbered(const char* stem) {
  std::vector<engine::Sprite> out;
  char name[32];
  for (int i = 1; i <= 10; ++i) {
    std::snprintf(name, sizeof name, "%s_%02d", stem, i);
    out.emplace_back(name);
  }
  return out;
}

// Every picture of a bubble is cut at the play field's top edge.
engine::SpriteRenderer* InField(engine::SpriteRenderer* r) {
  r->clipTopUi = layout::kFieldTopUi;
  return r;
}

// The animation player every part carries, switched off until the bubble plays something.
engine::Animator* PartAnimator(engine::GameObject& part) {
  auto* anim = part.AddComponent<engine::Animator>();
  anim->AddState("Idle", clips::PartIdle());
  anim->AddState("Broken", clips::BubbleBroken());
  anim->AddState("BombBroken", clips::BubbleBombBroken());
  anim->SetDefaultState("Idle");
  anim->SetEnabled(false);
  return anim;
}

// A part with one shared "Touched" state (changing, ring-squirrel and blank parts).
void BuildTouchedPart(engine::GameObject& part) {
  InField(world::AddSprite(part, {}, {layout::kBubbleSize, layout::kBubbleSize}, order::kBubble));
  PartAnimator(part)->AddState("Touched", clips::BubbleTouched());
}

}  // namespace

std::vector<engine::Sprite> BubbleSprites() {
  std::vector<engine::Sprite> out = Numbered("bubble");
  for (const char* name : {"iron", "wild", "bomb", "thunder", "plasma", "anchor", "bubble_16", "placeholder"})
    out.emplace_back(name);
  return out;
}

std::vector<engine::Sprite> RingSprites() { return Numbered("ring"); }
std::vector<engine::Sprite> RingBadgeSprites() { return Numbered("ring_badge"); }
std::vector<engine::Sprite> ChangingSprites() { return Numbered("changing"); }
std::vector<engine::Sprite> BlankSprites() { return Numbered("blank"); }
std::vector<engine::Sprite> DotSprites() { return Numbered("dot"); }

std::vector<std::string> PlainTouchStates() {
  std::vector<std::string> out;
  for (int id = 1; id <= BubbleIds::kLastKind; ++id) out.push_back("Touched-ID-" + std::to_string(id));
  return out;
}

engine::Prefab PlainPart() {
  return {"BubblePart", [](engine::GameObject& part) {
            InField(world::AddSprite(part, {}, {layout::kBubbleSize, layout::kBubbleSize}, order::kBubble));
            engine::Animator* anim = PartAnimator(part);
            // Each kind has its own touch state; "Touch" (re)starts the wobble from there.
            for (const std::string& state : PlainTouchStates()) {
              anim->AddState(state, clips::BubbleTouched());
              anim->AddTransition(state, "Touch", state);
            }
          }};
}

engine::Prefab ChangingPart() { return {"ChangingPart", BuildTouchedPart}; }
engine::Prefab BlankPart() { return {"BlankPart", BuildTouchedPart}; }

engine::Prefab RingSquirrelPart() {
  return {"RingSquirrelPart", [](engine::GameObject& part) {
            BuildTouchedPart(part);
            // The squirrel is the part's child, so clearing the part's children frees it.
            auto* squirrel = InField(world::SpriteChild(part, "Squirrel", engine::Sprite("squirrel_in_bubble"),
                                                        {0, 0, -0.01f}, {layout::kBubbleSize, layout::kBubbleSize},
                                                        order::kBubble + 1));
            auto* anim = squirrel->gameObject()->AddComponent<engine::Animator>();
            anim->AddState("Idle", clips::RingSquirrelIdle());
            anim->SetDefaultState("Idle");
            squirrel->gameObject()->AddComponent<AmbientMotion>()->states = {"Idle"};
            // Not every squirrel breathes in step with its neighbours.
            static int serial = 0;
            anim->speed = 0.85f + 0.06f * static_cast<float>(serial++ % 6);
            // The colour's badge sits over the squirrel, so the colour reads without its hue.
            InField(world::SpriteChild(part, "Badge", engine::Sprite(), {0, 0, -0.015f},
                                       {layout::kBubbleSize, layout::kBubbleSize}, order::kBubble + 1));
          }};
}

engine::Prefab FrostOverlay() {
  engine::Prefab prefab{"Frosty", [](engine::GameObject& frost) {
                          InField(world::AddSprite(frost, engine::Sprite("frost"),
                                                   {layout::kBubbleSize, layout::kBubbleSize}, order::kBubble + 2));
                          auto* anim = frost.AddComponent<engine::Animator>();
                          anim->AddState("Idle", clips::FrostIdle());
                          anim->AddState("Die", clips::FrostDie());
                          anim->AddTransition("Idle", "Die", "Die");
                          anim->SetDefaultState("Idle");
                          anim->SetEnabled(false);
                        }};
  prefab.position = {0, 0, -0.02f};
  return prefab;
}

engine::Prefab LooseShadow() {
  engine::Prefab prefab{"LooseShadow", [](engine::GameObject& shadow) {
                          InField(world::AddSprite(shadow, engine::Sprite("bubble_shadow"),
                                                   {layout::kLooseShadowSize, layout::kLooseShadowSize},
                                                   order::kLooseBubble - 1));
                        }};
  prefab.position = layout::kLooseShadowOffset;
  return prefab;
}

engine::Prefab BubblePrefab() {
  return {"Bubble", [](engine::GameObject& obj) {
            auto* bubble = obj.AddComponent<Bubble>();
            bubble->TheBubble = PlainPart();
            bubble->TheChangingBubble = ChangingPart();
            bubble->TheRingSquirrel = RingSquirrelPart();
            bubble->TheBlankBubble = BlankPart();
            bubble->FrostyPrefab = FrostOverlay();
            bubble->BubbleSprites = BubbleSprites();
            bubble->BubbleRingSprites = RingSprites();
            bubble->ChangingBubbleSprites = ChangingSprites();
            bubble->BlankBubbleSprites = BlankSprites();
            bubble->BubbleRingBadgeSprites = RingBadgeSprites();
            // Loose bubbles draw in front of the hanging ones (still behind the pops and the
            // rails), a touch bigger, over a soft shadow that sets them off the mass.
            bubble->looseOrderLift = order::kLooseBubble - order::kBubble;
            bubble->looseScale = layout::kLooseBubbleScale;
            bubble->LooseMark = LooseShadow();

            auto* body = obj.AddComponent<engine::Rigidbody2D>();
            body->bodyType = engine::RigidbodyType2D::Kinematic;
            body->mass = kBodyMass;
            body->gravityScale = kBodyGravityScale;
            auto* shape = obj.AddComponent<engine::CircleCollider2D>();
            shape->radius = layout::kBubbleColliderRadius;
            shape->isTrigger = true;
          }};
}

}  // namespace content::bubbles
