// SPDX-License-Identifier: MIT
#include "engine/render/UICanvas.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"

namespace engine {
namespace {

// A component's place in a walk of the tree (roots in order, each object's own components
// before its children, children in order): its object's index among its siblings at every
// level from the root down, then its own index on the object.
struct TreePlace {
  std::vector<size_t> line;
  size_t component = 0;
  bool operator<(const TreePlace& o) const { return line != o.line ? line < o.line : component < o.component; }
};

TreePlace PlaceOf(const Engine& engine, const Component& c) {
  TreePlace place;
  const GameObject& object = *c.gameObject();
  while (place.component < object.components().size() && object.components()[place.component].get() != &c)
    ++place.component;
  for (const GameObject* o = &object; o; o = o->parent()) {
    const auto& siblings = o->parent() ? o->parent()->children() : engine.roots();
    size_t i = 0;
    while (i < siblings.size() && siblings[i].get() != o) ++i;
    place.line.push_back(i);
  }
  std::reverse(place.line.begin(), place.line.end());
  return place;
}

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

UICanvas::UICanvas() { LiveList<UICanvas>::Add(this); }

UICanvas::~UICanvas() { LiveList<UICanvas>::Remove(this); }

std::vector<UICanvas*> UICanvas::InDrawOrder(const Engine& engine) {
  // The canvases a search of the tree would list (not on their way out, on objects whose whole
  // line of parents is active), put in the order that search meets them: a screen has a few
  // canvases, while the tree holds every bubble and part.
  std::vector<std::pair<TreePlace, UICanvas*>> found;
  for (UICanvas* c : LiveList<UICanvas>::All()) {
    const GameObject* o = c->gameObject();
    if (o && &o->engine() == &engine && !c->isDestroying() && o->activeInHierarchy())
      found.emplace_back(PlaceOf(engine, *c), c);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<UICanvas*> roots;
  for (const auto& [place, c] : found)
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
