// SPDX-License-Identifier: MIT
#pragma once
// The player's sound setting: read from and saved to the preference file ("AudioEnable"),
// applied to the master volume, shown on the settings panel's toggle.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CustomToggle;

class GameAudioSetting : public engine::Component {
 public:
  // The saved sound setting, as its owner (SavedRecords) holds it.
  static bool AudioEnabling();
  engine::Ref<CustomToggle> CustomSoundToggle;  // set up
  // The engine's standard on/off toggle control; this desktop engine has none, so the
  // setting always shows through CustomSoundToggle.

  // Each time the setting is shown: read the saved state and show it on the toggle, which
  // applies and saves it again through its change event.
  void OnEnable() override;

  // Master volume 1 or 0; "AudioEnable" = enabled; flush the preference file.
  static void SetAudioEnable(bool enabled);
  // At start-up of a screen: apply the saved state to the master volume (and the saved music
  // and effect volumes) without showing it.
  static void ApplySavedSetting();
};
