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
        hit = (button && button->enabled()) ? button : nullptr;  // later in drawing order wins
        taken = true;
      }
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
  object.localScale = restScale_;
  const bool inside = UIRect::FrameContains(UIRect::FrameOf(object), object.engine().screen(), pixel);
  object.localScale = shown;
  return inside;
}

void UIButton::Release() {
  if (!pressed_) return;
  pressed_ = false;
  gameObject()->localScale = restScale_;
}

void UIButton::OnDisable() { Release(); }

void UIButton::Update() {
  Engine& engine = gameObject()->engine();
  const Input& input = engine.input();
  if (!pressed_) {
    if (!interactable) return;
    input.ForEachPressBegun([&](int id, Vec2 at) {
      if (pressed_ || ButtonAt(engine, at) != this) return;
      pressed_ = true;
      pressId_ = id;
      restScale_ = gameObject()->localScale;
      gameObject()->localScale = {restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z};
    });
    return;
  }
  if (!interactable) {
    Release();
    return;
  }
  const Input::PressState press = input.GetPressState(pressId_);
  const bool inside = ContainsAtRest(press.position);
  if (press.released || !press.held) {
    Release();
    if (press.released && inside && onClick) {
      // The handler may change or destroy this button; run a copy.
      auto handler = onClick;
      handler();
    }
    return;
  }
  gameObject()->localScale =
      inside ? Vec3{restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z} : restScale_;
}

Vec2 UIButton::pressPosition() const { return gameObject()->engine().input().GetPressState(pressId_).position; }

}  // namespace engine
