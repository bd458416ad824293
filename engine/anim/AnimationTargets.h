// SPDX-License-Identifier: MIT
#pragma once
// Where animated colour, volume and sprite values land on a target object: a field of one of
// its components. Internal to the animation module.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {

class GameObject;

namespace animtargets {

// A field inside a component, valid while `owner` is alive.
template <class T>
struct Slot {
  Ref<Component> owner;
  T* field = nullptr;
  T* get() const { return owner ? field : nullptr; }
};

// The colour of the object's AnimatedColor, SpriteRenderer, TextMesh, UIImage or UIText (first
// found).
Slot<Color> FindColor(GameObject& object);
// The volume of the object's AudioSource.
Slot<float> FindVolume(GameObject& object);
// The sprite of the object's SpriteRenderer or UIImage.
Slot<Sprite> FindSprite(GameObject& object);

}  // namespace animtargets
}  // namespace engine
