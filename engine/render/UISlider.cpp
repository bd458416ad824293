// SPDX-License-Identifier: MIT
#include "engine/render/UISlider.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/UIButton.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"

namespace engine {

// Lets a held button drag a value between 0 and 1. Each frame Update turns the press position into
// a fraction of the track's width and passes it to SetValue, which clamps and stores it, redraws
// through Show and notifies on a change.
void UISlider::Awake() {
  // A slider does not shrink while held: the track would slide under the finger.
  if (auto* button = gameObject()->GetComponent<UIButton>()) button->pressedScale = 1.f;
  Show();
}

void UISlider::SetValueWithoutNotify(float v) {
  value_ = std::clamp(v, 0.f, 1.f);
  Show();
}

void UISlider::SetValue(float v) {
  const float before = value_;
  SetValueWithoutNotify(v);
  if (value_ != before && onValueChanged) {
    // Runs a copy, so a handler may replace onValueChanged without destroying the function being
    // executed.
    auto handler = onValueChanged;
    handler(value_);
  }
}

void UISlider::Show() {
  if (fill) fill->fillAmount = value_;
  if (handle) {
    UIRect* track = gameObject()->GetComponent<UIRect>();
    const float width = track ? track->size().x : 0.f;
    // Anchored at the left edge, so width 200 at value 0.25 puts the handle's pivot at x 50.
    handle->anchorMin = handle->anchorMax = {0, 0.5f};
    handle->anchoredPosition = {width * value_, 0};
  }
}

void UISlider::Update() {
  auto* button = gameObject()->GetComponent<UIButton>();
  UIRect* rect = gameObject()->GetComponent<UIRect>();
  if (!button || !rect || !button->isPressed()) return;
  const Rect r = rect->GetScreenRect();
  if (r.w <= 0) return;
  SetValue((button->pressPosition().x - r.x) / r.w);
}

}  // namespace engine
