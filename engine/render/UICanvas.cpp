#include "engine/render/UICanvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

bool InsideAnotherCanvas(const GameObject& object) {
  for (const GameObject* p = object.parent(); p; p = p->parent())
    if (const UICanvas* c = p->GetComponent<UICanvas>(); c && c->enabled()) return true;
  return false;
}

void WalkChildren(GameObject& object, const UiFrame& frame,
                  const std::function<bool(GameObject&, const UiFrame&)>& visit) {
  for (size_t i = 0; i < object.children().size(); ++i) {
    GameObject& child = *object.children()[i];
    if (!child.activeSelf() || child.isDestroying()) continue;
    const UiFrame f = UIRect::Layout(frame, child);
    if (visit(child, f)) WalkChildren(child, f, visit);
  }
}

}  // namespace

std::vector<UICanvas*> UICanvas::InDrawOrder(const Engine& engine) {
  std::vector<UICanvas*> roots;
  for (UICanvas* c : engine.ObjectsOfType<UICanvas>())
    if (c->enabled() && !InsideAnotherCanvas(*c->gameObject())) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(),
                   [](const UICanvas* a, const UICanvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void UICanvas::Walk(const std::function<bool(GameObject&, const UiFrame&)>& visit) const {
  GameObject& root = *gameObject();
  const UiFrame frame = UIRect::CanvasFrame();
  if (visit(root, frame)) WalkChildren(root, frame, visit);
}

}  // namespace engine
