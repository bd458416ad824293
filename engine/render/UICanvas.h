// SPDX-License-Identifier: MIT
#pragma once
// Marks the root of a screen-space UI tree laid out in 540 x 960 reference units over the
// letterboxed viewport. Canvases draw after the world, ordered by sortingOrder and then by
// their place in the scene tree; inside a canvas, objects draw in tree order (a parent before
// its children, children in order). The canvas object's own transform is not used. A canvas
// inside another canvas's tree is drawn as part of that tree, filling the whole reference area.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/UIRect.h"

namespace engine {

class Engine;
class GameObject;

class UICanvas : public Component {
 public:
  int sortingOrder = 0;

  UICanvas();
  ~UICanvas() override;

  // Enabled canvases on active objects that are not inside another canvas, in drawing order.
  // Found among the canvases alive, without a walk over the whole tree.
  static std::vector<UICanvas*> InDrawOrder(const Engine& engine);

  // Visits the canvas's active objects in drawing order with their frames. Returning false
  // from `visit` skips that object's children.
  void Walk(const std::function<bool(GameObject&, const UiFrame&)>& visit) const;
};

}  // namespace engine
