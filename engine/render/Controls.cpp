// SPDX-License-Identifier: MIT
#include "engine/render/Controls.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/UIButton.h"
#include "engine/render/UIRect.h"
#include "engine/render/WorldButton.h"

namespace engine {

// Tries UI buttons first and world buttons second, so a pressable UI button wins over a world
// button with the same operation; a candidate that fails a check is skipped and the search goes
// on.
std::optional<Vec2> PressPointOf(Engine& engine, std::string_view operation) {
  const Rect& view = engine.screen().viewport;
  for (UIButton* b : engine.FindObjectsOfType<UIButton>()) {
    if (b->operation != operation || !b->enabled() || !b->interactable || !b->hasStarted()) continue;
    const auto* rect = b->gameObject()->GetComponent<UIRect>();
    if (!rect) continue;
    const Rect r = rect->GetScreenRect();
    const Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    // A rectangle a pixel or less across counts as collapsed.
    if (r.w > 1 && r.h > 1 && view.Contains(centre) && UIButton::ButtonAt(engine, centre) == b) return centre;
  }
  const Camera* camera = Camera::main();
  if (!camera) return std::nullopt;
  for (WorldButton* b : engine.FindObjectsOfType<WorldButton>()) {
    if (b->operation != operation || !b->enabled() || !b->interactable || !b->hasStarted()) continue;
    // Nothing clamps this point: at orthographicSize 5, a button 6 units above the camera gets v =
    // 0.5 - 6/10 = -0.1, above the viewport.
    const Vec2 centre = camera->WorldToScreenPoint(b->gameObject()->position());
    if (view.Contains(centre) && WorldButton::ButtonAt(engine, centre) == b) return centre;
  }
  return std::nullopt;
}

}  // namespace engine
