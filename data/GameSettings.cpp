// SPDX-License-Identifier: MIT
#include "data/GameSettings.h"

#include <algorithm>

#include "data/GlobalData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"

namespace {

// Reads and writes the settings straight through the preference store, keeping no copy of the
// values. Setters store first; those for volumes and full screen then push the result to the
// running engine. Volumes are limited both on saving and on reading, so a stored 250 still plays
// as 100.
int Percent(int value) { return std::clamp(value, 0, 100); }

void ApplyVolumes() {
  engine::Engine* e = engine::Engine::Current();
  // With no engine running, a new volume is still saved and reaches the mixer at a later
  // ApplySaved.
  if (!e) return;
  e->audio().SetMusicVolume(static_cast<float>(GameSettings::MusicVolume()) / 100.f);
  e->audio().SetEffectsVolume(static_cast<float>(GameSettings::EffectsVolume()) / 100.f);
}

}  // namespace

int GameSettings::MusicVolume() { return Percent(engine::Prefs::GetInt(kMusicVolume, 100)); }
int GameSettings::EffectsVolume() { return Percent(engine::Prefs::GetInt(kEffectsVolume, 100)); }
bool GameSettings::FullScreen() { return engine::Prefs::GetInt(kFullScreen, 0) != 0; }
bool GameSettings::ReduceMotion() { return engine::Prefs::GetInt(kReduceMotion, 0) != 0; }

bool GameSettings::LandingPreview(int level) {
  // A saved "off" must win even on level 3, where the default is on, so the key's presence is
  // tested before its value.
  if (engine::Prefs::HasKey(kLandingPreview)) return engine::Prefs::GetInt(kLandingPreview, 1) != 0;
  return level > 0 && level < kPreviewByDefaultBelowLevel;
}

int GameSettings::PreviewLevel() {
  return GlobalData::gameMode == GlobalData::PUZZLE_MODE ? GlobalData::GetCurrentLevel() : 0;
}

void GameSettings::SetMusicVolume(int percent) {
  engine::Prefs::SetInt(kMusicVolume, Percent(percent));
  ++revision_;
  ApplyVolumes();
}

void GameSettings::SetEffectsVolume(int percent) {
  engine::Prefs::SetInt(kEffectsVolume, Percent(percent));
  ++revision_;
  ApplyVolumes();
}

void GameSettings::SetFullScreen(bool on) {
  RecordFullScreen(on);
  // The backend tells of the change through its own report, which records it again: harmless.
  if (engine::Engine* e = engine::Engine::Current()) e->backend().SetFullscreen(on);
}

void GameSettings::RecordFullScreen(bool on) {
  // An absent key also reads as off, so without the HasKey test a first "off" would never be
  // stored.
  if (FullScreen() == on && engine::Prefs::HasKey(kFullScreen)) return;
  engine::Prefs::SetInt(kFullScreen, on ? 1 : 0);
  ++revision_;
}

void GameSettings::SetLandingPreview(bool on) {
  engine::Prefs::SetInt(kLandingPreview, on ? 1 : 0);
  ++revision_;
}

void GameSettings::SetReduceMotion(bool on) {
  engine::Prefs::SetInt(kReduceMotion, on ? 1 : 0);
  ++revision_;
}

void GameSettings::ApplySaved() { ApplyVolumes(); }
