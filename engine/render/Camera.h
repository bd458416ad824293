// SPDX-License-Identifier: MIT
#pragma once
// Orthographic camera looking down -z at the x/y plane. The view is `orthographicSize` world
// units from its centre to the top edge; width follows the 9:16 viewport.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5.f;
  Color backgroundColor = Color::Hex(0x1d2b3a);
  // What the bars beside (or above and below) the letterboxed view show when the window's
  // shape differs from the view's: this art scaled to cover the whole window, drawn from a
  // tiny rasterisation so it reads as a soft blur, under `letterboxTint`. No art: black bars.
  Sprite letterboxArt;
  Color letterboxTint = Color::White();

  Camera();
  ~Camera() override;

  // The camera tagged "MainCamera", else the first camera found (enabled, on an active object);
  // null when none. With a single camera alive (the usual case) it costs no search.
  static Camera* main();

  float HalfWidth() const;
  // Drawable pixels (origin top-left of the window) <-> world units.
  Vec3 ScreenToWorldPoint(Vec2 pixel) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // World units -> drawable pixels scale.
  float PixelsPerUnit() const;
};

}  // namespace engine
