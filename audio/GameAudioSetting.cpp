// SPDX-License-Identifier: MIT
#include "audio/GameAudioSetting.h"

#include "audio/CustomToggle.h"
#include "data/GameSettings.h"
#include "data/SavedRecords.h"
#include "engine/audio/AudioListener.h"

void GameAudioSetting::OnEnable() {
  AudioEnabling = SavedRecords::IsAudioEnabled();
  if (CustomSoundToggle) CustomSoundToggle->SetToggle(AudioEnabling);
}

void GameAudioSetting::SetAudioEnable(bool enabled) {
  engine::AudioListener::SetVolume(enabled ? 1.f : 0.f);
  SavedRecords::RecordSoundSetting(enabled);
}

void GameAudioSetting::ApplySavedSetting() {
  bool enabled = SavedRecords::IsAudioEnabled();
  engine::AudioListener::SetVolume(enabled ? 1.f : 0.f);
  GameSettings::ApplySaved();
}
