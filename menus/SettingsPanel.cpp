// SPDX-License-Identifier: MIT
#include "menus/SettingsPanel.h"

#include <cmath>

#include "audio/CustomToggle.h"
#include "data/GameSettings.h"
#include "data/GlobalData.h"
#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/render/UISlider.h"

namespace {

// Connects the panel's sliders and switches to GameSettings in both directions. Enabling the panel
// first binds the controls and then shows the stored values; after that, control callbacks write
// to the settings, while Update watches the settings' revision number and refreshes the controls
// when it moves. Sliders work in fractions and the settings in whole percents, so values are
// rounded on the way in (0.756 becomes 76) and divided by 100 on the way out.
int Percent(float value) { return static_cast<int>(std::lround(value * 100.f)); }

}  // namespace

void SettingsPanel::Bind() {
  // Bound when first shown: the content places the controls after making this component.
  if (bound_) return;
  // Set even if a control is still null, so every control must be placed before the first enable
  // to get a callback. A second pass would append the switch callbacks again and run each twice
  // per change.
  bound_ = true;
  if (musicSlider) musicSlider->onValueChanged = [](float v) { GameSettings::SetMusicVolume(Percent(v)); };
  if (effectsSlider) effectsSlider->onValueChanged = [](float v) { GameSettings::SetEffectsVolume(Percent(v)); };
  if (fullScreenToggle) fullScreenToggle->toggleDelegate.emplace_back([](bool on) { GameSettings::SetFullScreen(on); });
  if (previewToggle) previewToggle->toggleDelegate.emplace_back([](bool on) { GameSettings::SetLandingPreview(on); });
  if (reduceMotionToggle)
    reduceMotionToggle->toggleDelegate.emplace_back([](bool on) { GameSettings::SetReduceMotion(on); });
}

void SettingsPanel::OnEnable() {
  Bind();
  ShowSaved();
}

void SettingsPanel::Update() {
  if (GameSettings::revision() != shownRevision_) ShowSaved();
}

void SettingsPanel::ShowSaved() {
  // Remembering the number shown keeps Update idle until the settings change again.
  shownRevision_ = GameSettings::revision();
  if (musicSlider) musicSlider->SetValueWithoutNotify(static_cast<float>(GameSettings::MusicVolume()) / 100.f);
  if (effectsSlider) effectsSlider->SetValueWithoutNotify(static_cast<float>(GameSettings::EffectsVolume()) / 100.f);
  // The window as it is (the command line may have asked for full screen this once).
  if (fullScreenToggle) fullScreenToggle->ShowState(gameObject()->engine().backend().fullscreen());
  if (previewToggle) previewToggle->ShowState(GameSettings::LandingPreview(GameSettings::PreviewLevel()));
  if (reduceMotionToggle) reduceMotionToggle->ShowState(GameSettings::ReduceMotion());
}
