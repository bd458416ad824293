// SPDX-License-Identifier: MIT
#include "engine/render/WorldButton.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/UIButton.h"

namespace engine {

// Hit-tests boxes in world space and follows one press from start to click. Update begins a press
// when ButtonAt picks this button, drops it once it travels too far, and fires onClick on a
// release inside the box.
bool WorldButton::Contains(Vec2 pixel) const {
  const Camera* camera = Camera::main();
  if (!camera) return false;
  const GameObject& object = *gameObject();
  const Vec3 world = camera->ScreenToWorldPoint(pixel);
  const Vec3 centre = object.position();
  // While pressed the object is shrunk; hit-test it at rest so an edge release still counts.
  Vec3 scale = object.lossyScale();
  // At pressedScale 0.92 a unit box reports 0.92, and dividing gives 1 again; the guard avoids
  // dividing by zero.
  if (press_.pressed() && pressedScale > 0) scale = {scale.x / pressedScale, scale.y / pressedScale, scale.z};
  // The box is axis-aligned, whatever the object's rotation; fabs lets mirrored (negative) scales
  // work.
  return std::fabs(world.x - centre.x) <= std::fabs(size.x * scale.x) / 2 &&
         std::fabs(world.y - centre.y) <= std::fabs(size.y * scale.y) / 2;
}

WorldButton* WorldButton::ButtonAt(Engine& engine, Vec2 pixel) {
  if (UIButton::UiTakesPress(engine, pixel)) return nullptr;
  WorldButton* hit = nullptr;
  for (WorldButton* b : engine.FindObjectsOfType<WorldButton>())
    if (b->enabled() && b->interactable && b->Contains(pixel)) hit = b;
  return hit;
}

// Ends a press in progress, so it cannot click after the button is enabled again.
void WorldButton::OnDisable() { press_.Release(*gameObject()); }

void WorldButton::Update() {
  GameObject& object = *gameObject();
  Engine& engine = object.engine();
  const Input& input = engine.input();
  if (!press_.pressed()) {
    if (interactable)
      press_.TryBegin(input, object, pressedScale, [&](Vec2 at) { return ButtonAt(engine, at) == this; });
    return;
  }
  const Input::PressState press = press_.State(input);
  // Converted to pixels, as press positions are; squared lengths are compared to spare a square
  // root.
  const float slop = dragSlop * engine.screen().UiScale();
  const Vec2 travel{press.position.x - press_.startPixel().x, press.position.y - press_.startPixel().y};
  if (!interactable || travel.x * travel.x + travel.y * travel.y > slop * slop) {
    press_.Release(object);
    return;
  }
  if (PressTracker::Over(press)) {
    // Tested before Release, while Contains still divides out the shrink.
    const bool inside = Contains(press.position);
    press_.Release(object);
    // A press that is over without being released ends with no click.
    if (press.released && inside && onClick) {
      auto handler = onClick;  // the handler may change or destroy this button
      handler();
    }
  }
}

}  // namespace engine
