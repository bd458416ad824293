// SPDX-License-Identifier: MIT
#pragma once
// Small builders for world objects: sprites and text in the play field.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace content::world {

// A sprite on `obj` itself.
engine::SpriteRenderer* AddSprite(engine::GameObject& obj, const engine::Sprite& sprite, engine::Vec2 size,
                                  int sortingOrder);
// A child object at `localPosition` carrying a sprite.
engine::SpriteRenderer* SpriteChild(engine::GameObject& parent, const std::string& name, const engine::Sprite& sprite,
                                    engine::Vec3 localPosition, engine::Vec2 size, int sortingOrder);
// Outlined world text on `obj` (capital height `size` world units).
engine::TextMesh* AddText(engine::GameObject& obj, const std::string& text, float size, engine::Color color,
                          engine::Color outline, int sortingOrder);

}  // namespace content::world
