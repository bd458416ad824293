// SPDX-License-Identifier: MIT
#pragma once
// Base of the components drawn in the world through the main camera (SpriteRenderer, TextMesh).
// Draw order: sortingLayer, then sortingOrder (both ascending: higher draws on top), then the
// object's world z descending (larger z is farther, drawn first), then creation order.
// Only renderers that are enabled on active objects are drawn.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

struct RenderContext;

class WorldRenderer : public Component {
 public:
  int sortingLayer = 0;
  int sortingOrder = 0;
  // The top edge of the part of the view this renderer may draw in, as a y of the UI canvas
  // (reference units from its top; it stays put while the view moves): nothing of it is drawn
  // above that line. Negative: the whole view.
  float clipTopUi = -1;

  uint64_t creationSerial() const { return serial_; }
  // Called by RenderSystem during a render, main thread; `ctx` lives for the call only.
  virtual void Draw(RenderContext& ctx) const = 0;

  // Every renderer made and not yet freed, in any engine and any state, in no particular
  // order (main thread only). The renderer finds what it draws here instead of in the tree.
  static const std::vector<WorldRenderer*>& Live();

  ~WorldRenderer() override;

 protected:
  WorldRenderer();

 private:
  uint64_t serial_;
};

}  // namespace engine
