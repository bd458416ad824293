// SPDX-License-Identifier: MIT
#pragma once
// A horizontal slider on an object with a UIRect and a UIButton (the button takes the press,
// so a slider is hit and covered like any button). While the button is pressed the value
// follows the pointer across the rectangle; keys move it by `step` (through the focus ring).
// The fill image's fillAmount and the handle's place show the value. onValueChanged runs on
// every change made by the player (pointer or keys), not on SetValueWithoutNotify.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class UIImage;
class UIRect;
class UIButton;

class UISlider : public Component {
 public:
  float step = 0.05f;  // one key press, 0..1
  Ref<UIImage> fill;   // horizontal fill from the left (optional)
  Ref<UIRect> handle;  // a child placed along the track (optional)
  std::function<void(float)> onValueChanged;

  float value() const { return value_; }
  // Shows `v` (clamped to 0..1) without telling anyone.
  void SetValueWithoutNotify(float v);
  // Sets and tells onValueChanged when the value changed.
  void SetValue(float v);
  void Nudge(int direction) { SetValue(value_ + static_cast<float>(direction) * step); }

  void Awake() override;
  void Update() override;

 private:
  void Show();
  float value_ = 1.f;
};

}  // namespace engine
