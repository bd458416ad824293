// SPDX-License-Identifier: MIT
#include "content/WorldKit.h"

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace content::world {

// Builds sprites and text by attaching an engine component to a game object, filling in its fields
// and handing back the pointer so the caller can adjust it further. A sprite on a child takes the
// same path: the child is made under its parent, placed, then given its renderer.
engine::SpriteRenderer* AddSprite(engine::GameObject& obj, const engine::Sprite& sprite, engine::Vec2 size,
                                  int sortingOrder) {
  auto* r = obj.AddComponent<engine::SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->sortingOrder = sortingOrder;
  return r;
}

engine::SpriteRenderer* SpriteChild(engine::GameObject& parent, const std::string& name, const engine::Sprite& sprite,
                                    engine::Vec3 localPosition, engine::Vec2 size, int sortingOrder) {
  engine::GameObject* child = parent.engine().CreateObject(name, &parent);
  child->localPosition = localPosition;
  return AddSprite(*child, sprite, size, sortingOrder);
}

engine::TextMesh* AddText(engine::GameObject& obj, const std::string& text, float size, engine::Color color,
                          engine::Color outline, int sortingOrder) {
  auto* t = obj.AddComponent<engine::TextMesh>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->outlineColor = outline;
  // The outline grows with the letters, so small and large text keep the same proportions: size
  // 0.5 gives a width of 0.08.
  t->outlineWidth = size * 0.16f;
  t->bold = true;
  t->sortingOrder = sortingOrder;
  return t;
}

}  // namespace content::world
