// SPDX-License-Identifier: MIT
#include "content/Effects.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "audio/AudioHelper.h"
#include "content/Clips.h"
#include "content/Layout.h"
#include "content/WorldKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "gameplay/BurstPointsPopup.h"
#include "gameplay/GameplayController.h"
#include "gameplay/LittleSquirrelController.h"
#include "gameplay/SquirrelFaceController.h"

namespace content::effects {

namespace {

// Looks only: effects draw their variety from their own sequence so that they never move the
// game's random numbers (a replayed seed must play the same game).
float Variety() {
  // One state serves all effects and starts from a fixed value, so each call moves the shared
  // sequence on. The step relies on unsigned arithmetic wrapping at 32 bits.
  static uint32_t state = 0x9e3779b9u;
  state = state * 1664525u + 1013904223u;
  // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is at least 0
  // and stays below 1.
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

engine::Color Lighter(engine::Color c, float amount) {
  return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

// Adds an animator whose only state is this clip, made the default so that it needs no Play call.
// The builders here call it last, once the children that the clip addresses by name exist.
engine::Animator* PlayOnce(engine::GameObject& obj, const clips::Clip& clip) {
  auto* anim = obj.AddComponent<engine::Animator>();
  anim->AddState(clip->name, clip);
  anim->SetDefaultState(clip->name);
  return anim;
}

// Builds the effect through a prefab made on the spot, then sets the clipping. `build` must create
// all its sprites itself, because only the renderers found right after Instantiate get the top
// edge; one added later would show above the field.
void Spawn(const std::string& name, engine::Vec3 at, std::function<void(engine::GameObject&)> build) {
  engine::Prefab prefab{name, std::move(build)};
  engine::GameObject* root = engine::Instantiate(prefab, {at.x, at.y, at.z - 0.1f}, {});
  // Bursts belong to the play field: cut at its top edge, as the bubbles are.
  std::vector<engine::SpriteRenderer*> pictures;
  root->GetComponentsInChildren(pictures, true);
  for (engine::SpriteRenderer* r : pictures) r->clipTopUi = layout::kFieldTopUi;
}

}  // namespace

// Ids without a case, such as 11, 12 or a negative one, take the default, so a caller gets a
// colour for whatever id it passes.
engine::Color BubbleTint(int id) {
  switch (id) {
    case 1: return engine::Color::Hex(0xe8302a);
    case 2: return engine::Color::Hex(0x2f74e8);
    case 3: return engine::Color::Hex(0x45a626);
    case 4: return engine::Color::Hex(0xffd625);
    case 5: return engine::Color::Hex(0x8a4ad6);
    case 6: return engine::Color::Hex(0xff8a1a);
    case 7: return engine::Color::Hex(0xff92c8);
    case 8: return engine::Color::Hex(0x2fd4ea);
    case 9: return engine::Color::Hex(0x9c6430);
    case 10: return engine::Color::Hex(0xe6ebf3);
    case 13: return engine::Color::Hex(0xa7b1bb);  // iron
    case 14: return engine::Color::Hex(0xffe066);  // thunder's bolt
    case 15: return engine::Color::Hex(0x35b5a5);  // anchor
    case 17: return engine::Color::Hex(0xc48bff);  // plasma
    case 20: return engine::Color::Hex(0xffa23a);  // bomb
    default: return engine::Color::Hex(0xfff3c4);  // wild and the spares: a bright gold-white
  }
}

void SpawnPop(engine::Vec3 at, engine::Color tint) {
  Spawn("BubblePop", at, [tint](engine::GameObject& root) {
    world::SpriteChild(root, "Ring", engine::Sprite("burst_ring"), {}, {layout::kBubbleSize, layout::kBubbleSize},
                       order::kBubbleEffect)
        ->color = Lighter(tint, 0.55f);
    for (int k = 0; k < 6; ++k) {
      auto* shard = world::SpriteChild(root, "Shard" + std::to_string(k), engine::Sprite("bubble_shard"), {},
                                       {0.13f, 0.13f}, order::kBubbleEffect + 1);
      shard->color = k % 2 == 0 ? tint : Lighter(tint, 0.35f);
      // Steps of 60 degrees spread the six shards round the full circle: shard 0 gets -60, shard 1
      // gets 0 and shard 5 gets 240.
      shard->gameObject()->localEulerAngles.z = 30.f + 60.f * static_cast<float>(k) - 90.f;
    }
    PlayOnce(root, clips::PopBurst());
  });
}

void SpawnBombBlast(engine::Vec3 at) {
  Spawn("BombBlast", at, [](engine::GameObject& root) {
    const engine::Vec2 ring{0.5f, 0.5f};
    world::SpriteChild(root, "Ring", engine::Sprite("burst_ring"), {}, ring, order::kBubbleEffect)->color =
        engine::Color::Hex(0xfff2c0);
    world::SpriteChild(root, "Ring2", engine::Sprite("burst_ring"), {}, ring, order::kBubbleEffect)->color =
        engine::Color::Hex(0xff9a3a);
    // The stars draw two orders above the rings, and the shards below go in between.
    for (int k = 0; k < 8; ++k)
      world::SpriteChild(root, "Star" + std::to_string(k), engine::Sprite("star_particle"), {}, {0.26f, 0.26f},
                         order::kBubbleEffect + 2);
    for (int k = 0; k < 6; ++k) {
      auto* shard = world::SpriteChild(root, "Shard" + std::to_string(k), engine::Sprite("bubble_shard"), {},
                                       {0.15f, 0.15f}, order::kBubbleEffect + 1);
      shard->color = k % 2 == 0 ? engine::Color::Hex(0x3a3a44) : engine::Color::Hex(0xff8a1a);
    }
    PlayOnce(root, clips::BombBlast());
  });
}

void SpawnFrostShatter(engine::Vec3 at) {
  Spawn("FrostShatter", at, [](engine::GameObject& root) {
    for (int k = 0; k < 6; ++k) {
      auto* shard = world::SpriteChild(root, "Shard" + std::to_string(k), engine::Sprite("bubble_shard"), {},
                                       {0.12f, 0.12f}, order::kBubbleEffect + 1);
      shard->color = k % 2 == 0 ? engine::Color::Hex(0xd8f4ff) : engine::Color::Hex(0x9fd8ff);
    }
    PlayOnce(root, clips::FrostShatter());
  });
}

void PlaySound(const std::string& clipName, float volume, bool oncePerFrame) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  if (oncePerFrame) {
    // Remembers for each clip name the engine and frame of its last accepted request. The engine
    // is compared too, since another engine counts its own frames and could reach the same number.
    // Requests without `oncePerFrame` neither check nor update this.
    static std::map<std::string, std::pair<const engine::Engine*, long long>> lastPlayed;
    // A name seen for the first time gets a null engine here, which never equals e, so its first
    // request plays even in frame 0.
    auto& last = lastPlayed[clipName];
    if (last.first == e && last.second == e->frameCount()) return;
    last = {e, e->frameCount()};
  }
  // When several such requests share a frame, the first one's volume counts, as the later ones
  // have already returned.
  AudioHelper::CreatePlayAudioObject(engine::AudioClips::Get(clipName), volume);
}

namespace {

void BuildPenaltyText(engine::GameObject& root) {
  world::AddSprite(root, engine::Sprite("penalty_text_bg"), layout::kPenaltyTagSize, order::kPenalty);
  engine::GameObject* label = root.engine().CreateObject("Label", &root);
  label->localPosition = {0, 0.01f, 0};
  world::AddText(*label, "-1", layout::kPenaltyTextSize, engine::Color::White(), engine::Color::Hex(0x6e0c0c),
                 order::kPenalty + 1);
  PlayOnce(root, clips::PenaltyShow());
}

void BuildFaceToken(engine::GameObject& root, engine::Vec3 target) {
  world::AddSprite(root, engine::Sprite("face_token"), {layout::kFaceTokenSize, layout::kFaceTokenSize},
                   order::kFaceToken);
  // PlayOnce holds a single state, and the token needs two. No transition leads from Fly to End
  // here, so the change has to be asked for by name.
  auto* anim = root.AddComponent<engine::Animator>();
  anim->AddState("Fly", clips::FaceTokenFly());
  anim->AddState("End", clips::FaceTokenEnd());
  anim->SetDefaultState("Fly");
  // The target is assigned after AddComponent returns, so code that runs while the component is
  // being added cannot rely on it.
  root.AddComponent<SquirrelFaceController>()->targetPosition = target;
  // Made inactive: the counter places it, then activation starts its flight.
  root.SetActive(false);
}

void BuildLittleSquirrel(engine::GameObject& root) {
  // The clips address this child by the name Figure. Their sway and squash are relative to the
  // root, whose own position stays free for the fall.
  world::SpriteChild(root, "Figure", engine::Sprite("little_squirrel_fall"), {}, layout::kLittleSquirrelSize,
                     order::kLittleSquirrel);
  // The animator comes first: the figure's behaviour plays "Dropping" as it is created.
  auto* anim = root.AddComponent<engine::Animator>();
  anim->AddState("Dropping", clips::LittleSquirrelDropping());
  anim->AddState("Landing", clips::LittleSquirrelLanding());
  anim->AddState("Stand", clips::LittleSquirrelStand());
  anim->AddState("FadeoutAndDie", clips::LittleSquirrelFadeoutAndDie());
  // Landing runs on into Stand by itself; the other changes have no transition here and need a
  // Play by state name.
  anim->AddExitTransition("Landing", "Stand");
  anim->SetDefaultState("Dropping");
  root.AddComponent<LittleSquirrelController>();
}

void BuildFirework(engine::GameObject& root) {
  static const engine::Color kPalette[] = {engine::Color::Hex(0xffd54a), engine::Color::Hex(0xff6fa8),
                                           engine::Color::Hex(0x5ee0ff), engine::Color::Hex(0x8cff6a),
                                           engine::Color::Hex(0xc78bff), engine::Color::Hex(0xff9a3a)};
  constexpr int kColours = sizeof(kPalette) / sizeof(kPalette[0]);
  // Variety() stays below 1, so a draw of 0.5 gives index 3 of 6; the modulo keeps the index in
  // range however the product rounds.
  const int first = static_cast<int>(Variety() * kColours) % kColours;
  const engine::Color a = kPalette[first];
  // Two places further on, wrapping round, is always a different entry: first = 5 gives index 1.
  const engine::Color b = kPalette[(first + 2) % kColours];
  root.localEulerAngles.z = Variety() * 360.f;
  const float scale = 0.8f + 0.45f * Variety();
  root.localScale = {scale, scale, 1};
  world::SpriteChild(root, "Flash", engine::Sprite("burst_ring"), {}, {0.6f, 0.6f}, order::kFirework)->color =
      Lighter(a, 0.4f);
  const engine::Vec2 size{layout::kFireworkSparkSize, layout::kFireworkSparkSize};
  // Each spark has a trail of the same tint, at 0.7 of its size and one order lower, so the spark
  // covers it.
  for (int k = 0; k < layout::kFireworkSparks; ++k) {
    const engine::Color tint = k % 2 == 0 ? a : b;
    world::SpriteChild(root, "Trail" + std::to_string(k), engine::Sprite("firework_spark"), {}, size * 0.7f,
                       order::kFirework)
        ->color = tint;
    world::SpriteChild(root, "Spark" + std::to_string(k), engine::Sprite("firework_spark"), {}, size,
                       order::kFirework + 1)
        ->color = tint;
  }
  for (int k = 0; k < layout::kFireworkGlints; ++k)
    world::SpriteChild(root, "Glint" + std::to_string(k), engine::Sprite("star_particle"), {}, {0.28f, 0.28f},
                       order::kFirework + 2);
  PlayOnce(root, clips::Firework());
}

}  // namespace

engine::Prefab PenaltyTextPrefab() { return {"PenaltyText", BuildPenaltyText}; }

// The lambda keeps its own copy of the target, so the prefab can be instantiated after the
// caller's value is gone.
engine::Prefab FaceTokenPrefab(engine::Vec3 target) {
  return {"SquirrelFace", [target](engine::GameObject& root) { BuildFaceToken(root, target); }};
}

engine::Prefab LittleSquirrelPrefab() {
  engine::Prefab prefab{"LittleSquirrel", BuildLittleSquirrel};
  prefab.position = {0, 0, layout::kLittleSquirrelZ};
  return prefab;
}

engine::Prefab FireworkPrefab() { return {"Firework", BuildFirework}; }

void BuildBurstPoints(engine::GameObject& world, GameplayController& gc) {
  engine::GameObject* obj = world.engine().CreateObject("BurstPoints", &world);
  auto* popup = obj->AddComponent<BurstPointsPopup>();
  // The popup gets the controller's address, not a copy, so `gc` has to live as long as the popup
  // uses it.
  popup->gameplay = &gc;
  popup->textSize = layout::kBurstPointsSize;
  popup->burstColor = engine::Color::Hex(0xfff3c4);
  popup->fallColor = engine::Color::Hex(0xc9f2ff);
  popup->outlineColor = engine::Color::Hex(0x4a2813);
  popup->sortingOrder = order::kBurstPoints;
  // The same edge that Spawn gives the bursts, so points and shards are cut at one height.
  popup->clipTopUi = layout::kFieldTopUi;
  popup->minY = layout::kBurstPointsLowest;
  popup->maxY = layout::kBurstPointsHighest;
}

}  // namespace content::effects
