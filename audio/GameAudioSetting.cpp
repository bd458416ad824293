// SPDX-License-Identifier: MIT
#include "audio/GameAudioSetting.h"

#include "audio/CustomToggle.h"
#include "data/GameSettings.h"
#include "data/SavedRecords.h"
#include "engine/audio/AudioListener.h"

// Carries the saved sound flag between SavedRecords, the toggle and the listener's master volume.
bool GameAudioSetting::AudioEnabling() { return SavedRecords::IsAudioEnabled(); }

void GameAudioSetting::OnEnable() {
  // With no toggle set, nothing is applied or saved here.
  if (CustomSoundToggle) CustomSoundToggle->SetToggle(AudioEnabling());
}

void GameAudioSetting::SetAudioEnable(bool enabled) {
  engine::AudioListener::SetVolume(enabled ? 1.f : 0.f);
  SavedRecords::RecordSoundSetting(enabled);
}

void GameAudioSetting::ApplySavedSetting() {
  bool enabled = SavedRecords::IsAudioEnabled();
  // Unlike SetAudioEnable, this does not record the flag again.
  engine::AudioListener::SetVolume(enabled ? 1.f : 0.f);
  GameSettings::ApplySaved();
}
