// SPDX-License-Identifier: MIT
#include "engine/render/UIRect.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/UICanvas.h"

namespace engine {

// Turns anchors, pivots and offsets into frames: a rectangle in the object's own units plus the
// transform from there to the canvas. Layout resolves one level from the parent's frame, and
// FrameOf repeats it from the nearest canvas down. Nothing is cached, so a changed transform shows
// in the next call. CanvasToScreen then carries a frame to pixels for hit tests and screen bounds.
void UIRect::SetFill(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-(left + right), -(bottom + top)};
  // Margins left 10 and right 30 give a width change of -40 and a shift of -10: in a parent 200
  // wide, the result spans 10 to 170.
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
  pivot = {0.5f, 0.5f};
}

UiFrame UIRect::CanvasFrame() {
  const float w = Screen::kReferenceWidth, h = Screen::kReferenceHeight;
  UiFrame f;
  f.toCanvas = Affine2D::TRS({w * 0.5f, h * 0.5f}, 0, {1, 1});
  f.rect = {-w * 0.5f, -h * 0.5f, w, h};
  return f;
}

UiFrame UIRect::Layout(const UiFrame& parent, const GameObject& object) {
  // A nested canvas ignores its parent's frame and its own transform.
  if (object.GetComponent<UICanvas>()) return CanvasFrame();
  // These defaults make an object without a UIRect fill its parent.
  Vec2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, pos, delta;
  if (const UIRect* r = object.GetComponent<UIRect>()) {
    aMin = r->anchorMin;
    aMax = r->anchorMax;
    pivot = r->pivot;
    pos = r->anchoredPosition;
    delta = r->sizeDelta;
  }
  const Rect& pr = parent.rect;
  const Vec2 lo{pr.x + pr.w * aMin.x, pr.y + pr.h * aMin.y};
  const Vec2 hi{pr.x + pr.w * aMax.x, pr.y + pr.h * aMax.y};
  // With equal anchors the span is zero and sizeDelta is the whole size.
  const Vec2 size = hi - lo + delta;
  const Vec2 at{lo.x + (hi.x - lo.x) * pivot.x + pos.x + object.localPosition.x,
                lo.y + (hi.y - lo.y) * pivot.y + pos.y + object.localPosition.y};
  UiFrame f;
  // The pivot sits at the local origin, so rotation and scale act about it.
  f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  f.toCanvas =
      parent.toCanvas * Affine2D::TRS(at, object.localEulerAngles.z, {object.localScale.x, object.localScale.y});
  return f;
}

UiFrame UIRect::FrameOf(const GameObject& object) {
  if (object.GetComponent<UICanvas>()) return CanvasFrame();
  const GameObject* parent = object.parent();
  return Layout(parent ? FrameOf(*parent) : CanvasFrame(), object);
}

Affine2D UIRect::CanvasToScreen(const Screen& s) {
  const float k = s.UiScale();
  // Canvas y runs up and pixel y down, so canvas y 0 lands on the viewport's bottom edge.
  return {k, 0, 0, -k, s.viewport.x, s.viewport.y + s.viewport.h};
}

bool UIRect::FrameContains(const UiFrame& f, const Screen& screen, Vec2 pixel) {
  const Vec2 local = (CanvasToScreen(screen) * f.toCanvas).Inverse().Apply(pixel);
  const Rect& r = f.rect;
  // A negative delta can make a size negative, hence min and max; edges count as inside.
  return local.x >= std::min(r.x, r.x + r.w) && local.x <= std::max(r.x, r.x + r.w) &&
         local.y >= std::min(r.y, r.y + r.h) && local.y <= std::max(r.y, r.y + r.h);
}

Vec2 UIRect::size() const {
  const Rect r = rect();
  return {r.w, r.h};
}

Rect UIRect::rect() const { return FrameOf(*gameObject()).rect; }

Rect UIRect::GetScreenRect() const {
  const UiFrame f = FrameOf(*gameObject());
  // For a rotated element this is the enclosing box, larger than the area FrameContains accepts.
  return (CanvasToScreen(gameObject()->engine().screen()) * f.toCanvas).ApplyBounds(f.rect);
}

bool UIRect::ContainsScreenPoint(Vec2 pixel) const {
  return FrameContains(FrameOf(*gameObject()), gameObject()->engine().screen(), pixel);
}

}  // namespace engine
