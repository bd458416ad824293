// SPDX-License-Identifier: MIT
#include "engine/anim/AnimationTargets.h"

#include "engine/anim/AnimatedColor.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"

namespace engine::animtargets {
namespace {

// C is named explicitly: the field may be declared in a base class of C.
template <class C, class Base, class T>
bool Take(GameObject& object, T Base::*member, Slot<T>& out) {
  C* c = object.GetComponent<C>();
  // On a miss `out` is left untouched, so a caller can try the next component type with the same
  // slot.
  if (!c) return false;
  out.owner = Ref<Component>(static_cast<Component*>(c));
  // The address is taken through the C pointer, which finds the field even when Base is a base
  // class of C. It points into the component itself, so it must not be used once `owner` has gone.
  out.field = &(c->*member);
  return true;
}

}  // namespace

Slot<Color> FindColor(GameObject& object) {
  Slot<Color> slot;
  // The order is a priority: on an object with both an AnimatedColor and a SpriteRenderer, the
  // AnimatedColor receives the colour.
  if (Take<AnimatedColor>(object, &AnimatedColor::color, slot)) return slot;
  if (Take<SpriteRenderer>(object, &SpriteRenderer::color, slot)) return slot;
  if (Take<TextMesh>(object, &TextMesh::color, slot)) return slot;
  if (Take<UIImage>(object, &UIImage::color, slot)) return slot;
  if (Take<UIText>(object, &UIText::color, slot)) return slot;
  return slot;
}

Slot<float> FindVolume(GameObject& object) {
  Slot<float> slot;
  // The result can be ignored because a failed Take leaves the slot empty, which get() reports as
  // null.
  Take<AudioSource>(object, &AudioSource::volume, slot);
  return slot;
}

Slot<Sprite> FindSprite(GameObject& object) {
  Slot<Sprite> slot;
  if (Take<SpriteRenderer>(object, &SpriteRenderer::sprite, slot)) return slot;
  if (Take<UIImage>(object, &UIImage::sprite, slot)) return slot;
  return slot;
}

}  // namespace engine::animtargets
