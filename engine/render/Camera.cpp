// SPDX-License-Identifier: MIT
#include "engine/render/Camera.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/render/Screen.h"

namespace engine {

Camera::Camera() { LiveList<Camera>::Add(this); }

Camera::~Camera() { LiveList<Camera>::Remove(this); }

Camera* Camera::main() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  // Asked several times a frame. A lone camera in this engine's tree is the answer whenever the
  // search below would list it: not on its way out, its object active, itself enabled. With two
  // or more, which one wins depends on their tags and places in the tree: search.
  const std::vector<Camera*>& live = LiveList<Camera>::All();
  if (live.empty()) return nullptr;
  if (live.size() == 1) {
    Camera* c = live.front();
    const GameObject* o = c->gameObject();
    if (o && &o->engine() == e) return !c->isDestroying() && o->activeInHierarchy() && c->enabled() ? c : nullptr;
  }
  Camera* first = nullptr;
  for (Camera* c : e->ObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject()->tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}

float Camera::HalfWidth() const { return orthographicSize * Screen::kReferenceWidth / Screen::kReferenceHeight; }

float Camera::PixelsPerUnit() const {
  const Screen& s = gameObject()->engine().screen();
  return s.viewport.h / (2.f * orthographicSize);
}

Vec3 Camera::ScreenToWorldPoint(Vec2 pixel) const {
  const Screen& s = gameObject()->engine().screen();
  Vec3 c = gameObject()->position();
  float u = (pixel.x - s.viewport.x) / s.viewport.w;  // 0..1 left to right
  float v = (pixel.y - s.viewport.y) / s.viewport.h;  // 0..1 top to bottom
  return {c.x + (u - 0.5f) * 2.f * HalfWidth(), c.y + (0.5f - v) * 2.f * orthographicSize, 0.f};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const Screen& s = gameObject()->engine().screen();
  Vec3 c = gameObject()->position();
  float u = (world.x - c.x) / (2.f * HalfWidth()) + 0.5f;
  float v = 0.5f - (world.y - c.y) / (2.f * orthographicSize);
  return {s.viewport.x + u * s.viewport.w, s.viewport.y + v * s.viewport.h};
}

}  // namespace engine
