// SPDX-License-Identifier: MIT
#include "content/Characters.h"

#include <string>

#include "content/Clips.h"
#include "content/Layout.h"
#include "content/WorldKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace content::characters {

namespace {

struct Character {
  const char* objectName;  // as the controller's field
  const char* art;         // char_<art>_body / char_<art>_arm
  engine::Vec2 shoulder;   // in the body art (160 x 200, y down)
};

// The row number is the k that Make, BodyArt, ArmArt and ArmTopLeftInBody take, and also the slot
// in the array Build returns. A change in the row count needs the k > 9 checks and Build's array
// size changed with it.
constexpr Character kCharacters[10] = {
    {"PlayerSquirrel", "squirrel", {50, 124}}, {"playerpig", "pig", {48, 122}},     {"PlayerCow", "cow", {50, 124}},
    {"PlayerChick", "chick", {32, 108}},       {"PlayerDuck", "duck", {40, 124}},   {"PlayerFox", "fox", {50, 124}},
    {"PlayerGoat", "goat", {50, 124}},         {"PlayerHorse", "horse", {50, 122}}, {"PlayerJack", "jack", {52, 136}},
    {"PlayerSheep", "sheep", {50, 124}},
};

// Art units (100 per world unit at scale 1, y down) from the art's centre -> local offset.
engine::Vec3 FromArt(engine::Vec2 p, engine::Vec2 artSize) {
  // Offsets run from the art's centre with y up, so half the size comes off and y is flipped. The
  // squirrel's shoulder (50, 124) in 160 x 200 art gives ((50 - 80) / 100, (100 - 124) / 100) =
  // (-0.3, -0.24).
  return {(p.x - artSize.x / 2) / 100.f, (artSize.y / 2 - p.y) / 100.f, 0};
}

engine::GameObject* BuildOne(engine::GameObject& parent, const Character& c) {
  using layout::kCharacterArmSize;
  using layout::kCharacterBodySize;
  engine::Engine& e = parent.engine();
  engine::GameObject* root = e.CreateObject(c.objectName, &parent);
  root->localPosition = layout::kCharacterPosition;
  root->localScale = {layout::kCharacterScale, layout::kCharacterScale, 1};

  const std::string art = std::string("char_") + c.art;
  // Raising the body by half its height puts the root's origin at the feet. GangIdle keys the
  // body's y around this same value, so the two must change together.
  auto* body = world::SpriteChild(*root, "Body", engine::Sprite(art + "_body"), {0, kCharacterBodySize.y / 2, 0},
                                  kCharacterBodySize, order::kCharacter);
  engine::GameObject* pivot = e.CreateObject("ArmPivot", body->gameObject());
  pivot->localPosition = FromArt(c.shoulder, kCharacterBodySize * 100.f);
  // The arm hangs from its own pivot point (30, 8), in front of the body.
  const engine::Vec3 armCentre =
      FromArt({kCharacterArmSize.x * 50.f, kCharacterArmSize.y * 50.f}, kCharacterArmSize * 100.f);
  const engine::Vec3 pivotInArm = FromArt(layout::kArmPivotInArt, kCharacterArmSize * 100.f);
  // armCentre comes out as zero, so the offset is simply minus pivotInArm. That lays the arm's
  // pivot point on ArmPivot's origin, and turning ArmPivot then swings the arm about the shoulder.
  world::SpriteChild(*pivot, "Arm", engine::Sprite(art + "_arm"), armCentre - pivotInArm, kCharacterArmSize,
                     order::kCharacter + 1);

  auto* anim = root->AddComponent<engine::Animator>();
  anim->AddState("Idle", clips::CharacterIdle());
  anim->AddState("Player-Throw", clips::CharacterThrow());
  anim->AddState("Victory", clips::CharacterVictory());
  anim->AddExitTransition("Player-Throw", "Idle");
  anim->AddExitTransition("Victory", "Idle");
  anim->SetDefaultState("Idle");

  // Build hands its characters out still hidden; Make switches its one on after placing it.
  root->SetActive(false);
  return root;
}

}  // namespace

// A k outside 0 to 9 falls back to row 0, so -1 and 10 both give char_squirrel_body.
std::string BodyArt(int k) { return std::string("char_") + kCharacters[k < 0 || k > 9 ? 0 : k].art + "_body"; }
std::string ArmArt(int k) { return std::string("char_") + kCharacters[k < 0 || k > 9 ? 0 : k].art + "_arm"; }
engine::Vec2 ArmTopLeftInBody(int k) {
  // With the arm's pivot at (30, 8), the squirrel's shoulder (50, 124) gives (20, 116).
  const engine::Vec2 shoulder = kCharacters[k < 0 || k > 9 ? 0 : k].shoulder;
  return {shoulder.x - layout::kArmPivotInArt.x, shoulder.y - layout::kArmPivotInArt.y};
}

engine::GameObject* Make(engine::GameObject& parent, int k, engine::Vec3 feet, float scale) {
  engine::GameObject* root = BuildOne(parent, kCharacters[k < 0 || k > 9 ? 0 : k]);
  root->localPosition = feet;
  root->localScale = {scale, scale, 1};
  root->SetActive(true);
  return root;
}

std::array<engine::GameObject*, 10> Build(engine::GameObject& parent) {
  std::array<engine::GameObject*, 10> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = BuildOne(parent, kCharacters[i]);
  return out;
}

}  // namespace content::characters
