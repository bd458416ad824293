// SPDX-License-Identifier: MIT
#include "data/SavedRecords.h"

#include <algorithm>

#include "data/PlayerPrefs.h"
#include "data/PlayerPrefsX.h"
#include "data/Saturating.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

using Utilities::PlayerPrefs;

std::string SavedRecords::LevelUnlockedKey(int level) { return "LevelUnlocked-" + std::to_string(level); }
std::string SavedRecords::LevelStarKey(int level) { return "LevelStar-" + std::to_string(level); }
std::string SavedRecords::LevelHighScoreKey(int level) { return "LevelHighScore-" + std::to_string(level); }
std::string SavedRecords::CharacterKey(int k) { return "character" + std::to_string(k); }

bool SavedRecords::IsLevelUnlocked(int level) { return PlayerPrefs::GetBool(LevelUnlockedKey(level), false); }
bool SavedRecords::IsLevelPlayable(int level) {
  const bool unlocked = IsLevelUnlocked(level);
  return unlocked || level == 1;
}
int SavedRecords::LevelStars(int level) { return PlayerPrefs::GetInt(LevelStarKey(level), 0); }
int SavedRecords::LevelHighScore(int level) { return PlayerPrefs::GetInt(LevelHighScoreKey(level), 0); }
int SavedRecords::EndlessHighScore() { return PlayerPrefs::GetInt(kEndlessHighScore, 0); }
bool SavedRecords::IsAudioEnabled() { return PlayerPrefs::GetBool(kAudioEnable, true); }
int SavedRecords::StoredGems() { return engine::Prefs::GetInt(kGem, 0); }
int SavedRecords::SelectedCharacter() { return engine::Prefs::GetInt(kSelect, 0); }
bool SavedRecords::OwnsCharacter(int k) { return PlayerPrefsX::GetBool(CharacterKey(k)); }

int SavedRecords::StarsForScore(int score, int twoStarScore, int threeStarScore) {
  if (score >= threeStarScore) return 3;
  if (score < twoStarScore) return 1;
  return 2;
}

int SavedRecords::GemsForStars(int stars) {
  switch (stars) {
    case 3: return 500;
    case 2: return 300;
    default: return 100;
  }
}

SavedRecords::PuzzleVictory SavedRecords::RecordPuzzleVictory(int level, int score,
                                                              const std::array<int, 3>& starTargets, int wallet) {
  PuzzleVictory r;
  r.bestScore = saturating::Stored(std::max(LevelHighScore(level), score));
  r.stars = StarsForScore(score, starTargets[1], starTargets[2]);
  r.gems = GemsForStars(r.stars);
  r.wallet = saturating::Stored(saturating::Add(wallet, r.gems));
  engine::Prefs::SetInt(kGem, r.wallet);
  const int oldStars = LevelStars(level);
  PlayerPrefs::SetInt(LevelHighScoreKey(level), r.bestScore);
  PlayerPrefs::SetInt(LevelStarKey(level), std::max(oldStars, r.stars));
  if (level + 1 <= kLastLevel) {
    PlayerPrefs::SetBool(LevelUnlockedKey(level + 1), true);
    r.unlockedLevel = level + 1;
  }
  PlayerPrefs::Flush();
  return r;
}

SavedRecords::EndlessVictory SavedRecords::RecordEndlessVictory(int score, int wallet, bool payForNewBest) {
  EndlessVictory r;
  r.bestScore = saturating::Stored(EndlessHighScore());
  r.wallet = wallet;
  if (score > r.bestScore) {
    r.newBest = true;
    if (payForNewBest) {
      r.wallet = saturating::Stored(saturating::Add(wallet, 1));
      engine::Prefs::SetInt(kGem, r.wallet);
    }
    r.bestScore = score;
  }
  PlayerPrefs::SetInt(kEndlessHighScore, r.bestScore);
  // Flushed here too: otherwise ending the program after an endless run loses the best.
  PlayerPrefs::Flush();
  return r;
}

SavedRecords::CharacterChoice SavedRecords::BuyAndChooseCharacter(int k, int wallet) {
  CharacterChoice r;
  r.wallet = wallet;
  if (k == 0) {
    ChooseDefaultCharacter();
    r.selected = true;
    return r;
  }
  if (k < 1 || k > kBuyableCharacters) {
    engine::Debug::LogWarning("SavedRecords: no character " + std::to_string(k));
    return r;
  }
  const std::string key = CharacterKey(k);
  if (!PlayerPrefsX::GetBool(key) && StoredGems() > kCharacterPrice - 1) {
    r.wallet = saturating::Stored(static_cast<std::int64_t>(wallet) - kCharacterPrice);
    engine::Prefs::SetInt(kGem, r.wallet);
    PlayerPrefsX::SetBool(key, true);
    r.bought = true;
  }
  if (PlayerPrefsX::GetBool(key)) {
    engine::Prefs::SetInt(kSelect, k);
    r.selected = true;
  }
  return r;
}

void SavedRecords::ChooseDefaultCharacter() { engine::Prefs::SetInt(kSelect, 0); }

void SavedRecords::RecordLevelButtonPress(int level) {
  PlayerPrefs::SetInt(kLastVisitedLevel, level);
  PlayerPrefs::Flush();
}

void SavedRecords::RecordSoundSetting(bool enabled) {
  PlayerPrefs::SetBool(kAudioEnable, enabled);
  PlayerPrefs::Flush();
}
