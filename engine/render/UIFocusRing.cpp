// SPDX-License-Identifier: MIT
#include "engine/render/UIFocusRing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/UIButton.h"
#include "engine/render/UICanvas.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UISlider.h"
#include "engine/render/WorldButton.h"

namespace engine {
namespace {

// Controls whose centres are this close in height read as one row.
constexpr float kRowTolerance = 24.f;
// A stick pushed this far counts as one press of its direction; it must come back under the
// lower mark before it presses again.
constexpr float kStickPress = 0.6f;
constexpr float kStickRelease = 0.3f;

bool IsWithin(const GameObject* object, const GameObject* root) {
  for (const GameObject* o = object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

Rect Bounds(const UiFrame& frame) { return frame.toCanvas.ApplyBounds(frame.rect); }

Vec2 Centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace

void UIFocusScope::OnEnable() { shownAt_ = gameObject()->engine().frameCount(); }

bool UIFocusScope::settled() const { return gameObject()->engine().frameCount() - shownAt_ >= kSettleFrames; }

std::vector<UIFocusRing::Control> UIFocusRing::Reachable() const {
  Engine& e = gameObject()->engine();
  const std::vector<UICanvas*> canvases = UICanvas::InDrawOrder(e);
  // The scope drawn last among the shown ones.
  const GameObject* scope = nullptr;
  for (UICanvas* canvas : canvases)
    canvas->Walk([&](GameObject& o, const UiFrame&) {
      if (auto* s = o.GetComponent<UIFocusScope>(); s && s->enabled()) scope = &o;
      return true;
    });
  std::vector<Control> out;
  if (!scope && needsScope) return out;
  for (UICanvas* canvas : canvases)
    canvas->Walk([&](GameObject& o, const UiFrame& frame) {
      if (scope && !IsWithin(&o, scope) && !IsWithin(scope, &o)) return false;
      const auto* button = o.GetComponent<UIButton>();
      if (button && button->enabled() && button->interactable && (!scope || IsWithin(&o, scope))) {
        Rect r = Bounds(frame);
        // A slider's ring goes round its handle too, which stands out of the track.
        if (const auto* slider = o.GetComponent<UISlider>(); slider && slider->handle) {
          const Rect h = Bounds(UIRect::FrameOf(*slider->handle->gameObject()));
          const float x1 = std::max(r.x + r.w, h.x + h.w), y1 = std::max(r.y + r.h, h.y + h.h);
          r.x = std::min(r.x, h.x);
          r.y = std::min(r.y, h.y);
          r.w = x1 - r.x;
          r.h = y1 - r.y;
        }
        out.push_back({&o, r});
      }
      return true;
    });
  // With no dialog up, the world's buttons (a map's levels) are in reach too, wherever the view
  // stands: moving to one off the screen scrolls the view to it (onFocus).
  if (!scope) {
    if (const Camera* camera = Camera::main()) {
      const Affine2D toCanvas = UIRect::CanvasToScreen(e.screen()).Inverse();
      for (WorldButton* b : e.FindObjectsOfType<WorldButton>()) {
        if (!b->enabled() || !b->interactable || !b->focusable) continue;
        const Vec3 c = b->gameObject()->position();
        const Vec3 scale = b->gameObject()->lossyScale();
        const float hw = std::fabs(b->size.x * scale.x) / 2, hh = std::fabs(b->size.y * scale.y) / 2;
        const Vec2 p0 = toCanvas.Apply(camera->WorldToScreenPoint({c.x - hw, c.y - hh, c.z}));
        const Vec2 p1 = toCanvas.Apply(camera->WorldToScreenPoint({c.x + hw, c.y + hh, c.z}));
        out.push_back({b->gameObject(),
                       {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)},
                       b->focusOrder});
      }
    }
  }
  std::stable_sort(out.begin(), out.end(), [](const Control& a, const Control& b) {
    const Vec2 ca = Centre(a.rect), cb = Centre(b.rect);
    if (std::fabs(ca.y - cb.y) > kRowTolerance) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return out;
}

int UIFocusRing::Towards(const std::vector<Control>& controls, int from, Vec2 dir) {
  if (const int order = controls[static_cast<size_t>(from)].order; order >= 0 && dir.x == 0) {
    int next = -1;
    for (size_t i = 0; i < controls.size(); ++i) {
      const int o = controls[i].order;
      if (o < 0 || (dir.y > 0 ? o <= order : o >= order)) continue;
      if (next < 0 ||
          (dir.y > 0 ? o < controls[static_cast<size_t>(next)].order : o > controls[static_cast<size_t>(next)].order))
        next = static_cast<int>(i);
    }
    if (next >= 0) return next;
  }
  const Vec2 at = Centre(controls[static_cast<size_t>(from)].rect);
  int best = -1;
  float bestScore = 0;
  for (size_t i = 0; i < controls.size(); ++i) {
    if (static_cast<int>(i) == from) continue;
    const Vec2 c = Centre(controls[i].rect);
    const Vec2 d{c.x - at.x, c.y - at.y};
    const float along = d.x * dir.x + d.y * dir.y;
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Within a wide cone about the direction: Right never goes to a row below.
    if (along <= 1.f || across > 2.f * along) continue;
    // Straight ahead wins over nearer but off to the side.
    const float score = along + 2.f * across;
    if (best < 0 || score < bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  return best;
}

void UIFocusRing::Focus(GameObject* object) {
  if (focused_.get() == object) return;
  focused_ = object;
  if (object && onFocus) onFocus(*object);
}

void UIFocusRing::Activate(GameObject& object) {
  std::function<void()> handler;  // a copy: the handler may close the panel the button is on
  if (auto* button = object.GetComponent<UIButton>(); button && button->interactable) handler = button->onClick;
  else if (auto* world = object.GetComponent<WorldButton>(); world && world->interactable) handler = world->onClick;
  if (handler) handler();
}

void UIFocusRing::PlaceRing(const std::vector<Control>& controls) {
  UIImage* picture = ring.get();
  if (!picture) return;
  const Control* at = nullptr;
  for (const Control& c : controls)
    if (c.object == focused_.get()) at = &c;
  const bool show = shown_ && at;
  if (picture->gameObject()->activeSelf() != show) picture->gameObject()->SetActive(show);
  if (!show) return;
  // Round controls get a round ring; the others the picture's own corners. Pictures inside
  // the ring (an inner band) keep their corners concentric with it.
  if (ringCorner_ < 0) ringCorner_ = picture->cornerRadius;
  const float w = at->rect.w + 2 * margin, h = at->rect.h + 2 * margin;
  const float corner = std::fabs(w - h) < 0.1f * std::max(w, h) ? std::min(w, h) / 2 : ringCorner_;
  std::vector<UIImage*> bands;
  picture->gameObject()->GetComponentsInChildren<UIImage>(bands, true);
  for (UIImage* band : bands) {
    const UIRect* r = band->gameObject()->GetComponent<UIRect>();
    const float inset = band == picture || !r ? 0.f : -r->sizeDelta.x / 2;  // a fill with margins
    band->cornerRadius = std::max(0.f, corner - inset);
  }
  if (auto* rect = picture->gameObject()->GetComponent<UIRect>()) {
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    rect->anchoredPosition = {at->rect.x - margin, at->rect.y - margin};
    rect->sizeDelta = {at->rect.w + 2 * margin, at->rect.h + 2 * margin};
  }
}

void UIFocusRing::Update() {
  const Input& in = gameObject()->engine().input();
  if (in.AnyPressBegun()) {
    shown_ = false;
    if (ring && ring->gameObject()->activeSelf()) ring->gameObject()->SetActive(false);
  }

  // One press of a direction, from the keys, the d-pad or a flick of the stick.
  Vec2 dir;
  if (in.GetKeyDown(Key::Up) || in.GetPadButtonDown(PadButton::DpadUp)) dir = {0, 1};
  if (in.GetKeyDown(Key::Down) || in.GetPadButtonDown(PadButton::DpadDown)) dir = {0, -1};
  if (in.GetKeyDown(Key::Left) || in.GetPadButtonDown(PadButton::DpadLeft)) dir = {-1, 0};
  if (in.GetKeyDown(Key::Right) || in.GetPadButtonDown(PadButton::DpadRight)) dir = {1, 0};
  const Vec2 stick = in.padStick();
  const float push = std::hypot(stick.x, stick.y), lastPush = std::hypot(lastStick_.x, lastStick_.y);
  if (push >= kStickPress && lastPush < kStickRelease) {
    dir =
        std::fabs(stick.x) > std::fabs(stick.y) ? Vec2{stick.x > 0 ? 1.f : -1.f, 0} : Vec2{0, stick.y > 0 ? 1.f : -1.f};
  }
  if (push < kStickRelease || lastPush < kStickRelease) lastStick_ = stick;
  const bool tab = in.GetKeyDown(Key::Tab);
  const bool activate = in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::Space) || in.GetPadButtonDown(PadButton::A);
  const bool moved = dir.x != 0 || dir.y != 0 || tab;

  // Nothing to do while the ring is down and no key asks for it: a new scope is noticed at
  // the next press.
  if (!shown_ && !moved && !activate) return;

  const std::vector<Control> controls = Reachable();
  GameObject* scope = nullptr;
  if (!controls.empty()) {
    for (GameObject* o = controls.front().object; o; o = o->parent())
      if (o->GetComponent<UIFocusScope>()) scope = o;
  }
  if (controls.empty()) {
    shown_ = false;
    focused_ = nullptr;
    scope_ = nullptr;
    hadScope_ = false;
    PlaceRing(controls);
    return;
  }
  // A scope just shown (or gone) starts again at its first control.
  if (scope != scope_.get() || (scope != nullptr) != hadScope_) {
    scope_ = scope;
    hadScope_ = scope != nullptr;
    focused_ = nullptr;
  }
  int index = -1;
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i].object == focused_.get()) index = static_cast<int>(i);
  const UIFocusScope* scopeMark = scope ? scope->GetComponent<UIFocusScope>() : nullptr;
  if (index < 0) {
    index = 0;
    const GameObject* first = scopeMark ? scopeMark->firstFocus.get() : firstFocus ? firstFocus() : nullptr;
    if (first)
      for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].object == first) index = static_cast<int>(i);
    Focus(controls[static_cast<size_t>(index)].object);
    // The first move after the ring appears only shows where it is.
    if (moved && !activate && !shown_) {
      shown_ = true;
      PlaceRing(controls);
      return;
    }
  }

  if (moved || activate) shown_ = true;
  auto* slider = controls[static_cast<size_t>(index)].object->GetComponent<UISlider>();
  if (activate) {
    // A press and a move in one frame press what the player saw in the ring.
  } else if (slider && dir.y == 0 && dir.x != 0) {
    slider->Nudge(dir.x > 0 ? 1 : -1);
  } else if (tab) {
    const int n = static_cast<int>(controls.size());
    const int next = (index + (in.GetKey(Key::Shift) ? n - 1 : 1)) % n;
    Focus(controls[static_cast<size_t>(next)].object);
  } else if (dir.x != 0 || dir.y != 0) {
    const int next = Towards(controls, index, dir);
    if (next >= 0) Focus(controls[static_cast<size_t>(next)].object);
  }
  PlaceRing(controls);
  if (activate && focused_ && (!scopeMark || scopeMark->settled())) Activate(*focused_);
}

}  // namespace engine
