// SPDX-License-Identifier: MIT
#pragma once
// The settings beside the sound switch: music and effects volume sliders and the switches for
// full screen, the landing preview and "Reduce motion". Each time the panel is shown it shows
// the saved settings (without saving them again: a level's default preview stays a default);
// every change the player makes is saved and applied at once (GameSettings).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UISlider;
}
class CustomToggle;

class SettingsPanel : public engine::Component {
 public:
  engine::Ref<engine::UISlider> musicSlider;     // set up
  engine::Ref<engine::UISlider> effectsSlider;   // set up
  engine::Ref<CustomToggle> fullScreenToggle;    // set up
  engine::Ref<CustomToggle> previewToggle;       // set up
  engine::Ref<CustomToggle> reduceMotionToggle;  // set up

  void OnEnable() override;  // binds the controls to the settings (once) and shows the saved ones
  void Update() override;    // follows a change made elsewhere (F11)

 private:
  void Bind();
  void ShowSaved();
  int shownRevision_ = -1;
  bool bound_ = false;
};
