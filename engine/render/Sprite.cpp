// SPDX-License-Identifier: MIT
#include "engine/render/Sprite.h"

#include "engine/core/Engine.h"
#include "engine/render/ArtCache.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Asks the running engine's art cache for the ratio, answering 1 when no engine runs or the sprite
// is empty.
float Sprite::aspect() const {
  Engine* e = Engine::Current();
  if (!e || empty()) return 1.f;
  return e->render().art().AspectRatio(*this);
}

}  // namespace engine
