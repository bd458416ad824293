// SPDX-License-Identifier: MIT
#include "engine/render/UIButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/UICanvas.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"

namespace engine {

namespace {

// Finds which UI element a pixel lands on and runs a button's press from touch-down to click.
// HitAt gives one answer in two parts, and ButtonAt and UiTakesPress each return one of them.
// Update begins a press only where ButtonAt names this button, then follows it through press_
// until it is over, testing the pointer against the unshrunk rectangle.
struct PressHit {
  bool taken = false;
  Ref<UIButton> button;
};

PressHit HitAt(Engine& engine, Vec2 pixel) {
  // The same answer serves every control asking in one frame.
  static struct {
    const Engine* engine = nullptr;
    long long frame = -1;
    Vec2 pixel;
    PressHit hit;
  } memo;
  // Keyed by engine, frame and pixel only: a tree changed later in the same frame still gets the
  // earlier answer for that pixel.
  if (memo.engine == &engine && memo.frame == engine.frameCount() && memo.pixel == pixel) return memo.hit;

  const Screen& screen = engine.screen();
  UIButton* hit = nullptr;
  bool taken = false;
  for (UICanvas* canvas : UICanvas::InDrawOrder(engine)) {
    canvas->Walk([&](GameObject& object, const UiFrame& frame) {
      UIButton* button = object.GetComponent<UIButton>();
      const UIImage* image = object.GetComponent<UIImage>();
      const bool blocks = image && image->enabled() && image->raycastTarget;
      if (((button && button->enabled()) || blocks) && UIRect::FrameContains(frame, screen, pixel)) {
        // A blocking image over a button clears the hit but leaves taken true. An enabled button
        // that is not interactable still counts, so the press does not fall through it.
        hit = (button && button->enabled()) ? button : nullptr;  // later in drawing order wins
        taken = true;
      }
      // Children are visited even when the parent misses the pixel, as they may reach outside its
      // rectangle.
      return true;
    });
  }
  memo = {&engine, engine.frameCount(), pixel, PressHit{taken, Ref<UIButton>(hit)}};
  return memo.hit;
}

}  // namespace

UIButton* UIButton::ButtonAt(Engine& engine, Vec2 pixel) { return HitAt(engine, pixel).button.get(); }

bool UIButton::UiTakesPress(Engine& engine, Vec2 pixel) { return HitAt(engine, pixel).taken; }

bool UIButton::ContainsAtRest(Vec2 pixel) {
  // Hit-test the rectangle at its resting size: the pressed shrink must not push an edge release
  // outside.
  GameObject& object = *gameObject();
  const Vec3 shown = object.localScale;
  // FrameOf reads the scale off the object, so it is swapped for the test and must be put back
  // before returning.
  object.localScale = press_.restScale();
  const bool inside = UIRect::FrameContains(UIRect::FrameOf(object), object.engine().screen(), pixel);
  object.localScale = shown;
  return inside;
}

void UIButton::OnDisable() { press_.Release(*gameObject()); }

void UIButton::Update() {
  GameObject& object = *gameObject();
  Engine& engine = object.engine();
  const Input& input = engine.input();
  if (!press_.pressed()) {
    if (interactable)
      press_.TryBegin(input, object, pressedScale, [&](Vec2 at) { return ButtonAt(engine, at) == this; });
    return;
  }
  if (!interactable) {
    press_.Release(object);
    return;
  }
  const Input::PressState press = press_.State(input);
  const bool inside = ContainsAtRest(press.position);
  if (PressTracker::Over(press)) {
    // Comes before the handler, since this button may be gone afterwards.
    press_.Release(object);
    if (press.released && inside && onClick) {
      // The handler may change or destroy this button; run a copy.
      auto handler = onClick;
      handler();
    }
    return;
  }
  press_.ShowPressed(object, pressedScale, inside);
}

Vec2 UIButton::pressPosition() const { return press_.State(gameObject()->engine().input()).position; }

}  // namespace engine
