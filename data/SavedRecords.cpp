// SPDX-License-Identifier: MIT
#include "data/SavedRecords.h"

#include <algorithm>
#include <vector>

#include "data/PlayerPrefs.h"
#include "data/PlayerPrefsX.h"
#include "data/Saturating.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

using Utilities::PlayerPrefs;
using Change = engine::Prefs::Change;

namespace {

// What could not be saved is tried again once a second of frames (each try may wait for a
// lock, or write the whole file).
constexpr int kRetryFrames = 60;

// State shared by SaveFileStore(), Update() and SaveProblem() between calls: whether a file save
// is still owed, whether the last write failed, and which pending records to erase once one
// succeeds. None of it outlives the run; the next start finds leftover pending records through
// CompletePendingWins().
struct SaveState {
  // The file store holds changes that must reach the disk (a win, a setting, a button).
  bool fileSaveWanted = false;
  // The last write of the file store failed although the file could be read.
  bool fileWriteFailed = false;
  // Counts the frames on which Update() finds something unsaved, and a success does not reset it.
  // A new failure is therefore retried after 1 to 60 frames: from 119, the very next one.
  int frames = 0;
  // Pending records the next successful file save makes obsolete.
  std::vector<std::string> clearAfterFileSave;
  int lastVisit = -1;
};

SaveState& State() {
  static SaveState state;
  return state;
}

// A win's records in the file store (in memory until the next save); never lowers anything.
void ApplyWinToFileStore(int level, int bestScore, int stars) {
  // Maxima make this repeatable: applying a record the file already holds changes nothing. The
  // stars passed in are those of one game, so winning a three-star level again with one star keeps
  // the 3.
  const int best = std::max(SavedRecords::LevelHighScore(level), bestScore);
  const int oldStars = SavedRecords::LevelStars(level);
  PlayerPrefs::SetInt(SavedRecords::LevelHighScoreKey(level), best);
  PlayerPrefs::SetInt(SavedRecords::LevelStarKey(level), std::max(oldStars, stars));
  if (level + 1 <= SavedRecords::kLastLevel) PlayerPrefs::SetBool(SavedRecords::LevelUnlockedKey(level + 1), true);
}

// Call before SaveFileStore(), which empties this list on success. The check for duplicates
// matters when one level is won twice before a save gets through: its record then needs one erase.
void Remember(const std::string& pendingKey) {
  auto& list = State().clearAfterFileSave;
  if (std::find(list.begin(), list.end(), pendingKey) == list.end()) list.push_back(pendingKey);
}

}  // namespace

std::string SavedRecords::LevelUnlockedKey(int level) { return "LevelUnlocked-" + std::to_string(level); }
std::string SavedRecords::LevelStarKey(int level) { return "LevelStar-" + std::to_string(level); }
std::string SavedRecords::LevelHighScoreKey(int level) { return "LevelHighScore-" + std::to_string(level); }
std::string SavedRecords::CharacterKey(int k) { return "character" + std::to_string(k); }
std::string SavedRecords::PendingWinKey(int level) { return "PendingWin-" + std::to_string(level); }

bool SavedRecords::IsLevelUnlocked(int level) { return PlayerPrefs::GetBool(LevelUnlockedKey(level), false); }
bool SavedRecords::IsLevelPlayable(int level) {
  // Read into a variable first, because putting the level test first in the || would skip the
  // read, and with it the stored default, for level 1.
  const bool unlocked = IsLevelUnlocked(level);
  return unlocked || level == 1;
}
// A stored value outside the range is pulled in on reading, so 7 counts as 3 and StarTotal()
// cannot exceed 50 * 3 = 150.
int SavedRecords::LevelStars(int level) { return std::clamp(PlayerPrefs::GetInt(LevelStarKey(level), 0), 0, 3); }
int SavedRecords::LevelHighScore(int level) { return std::max(0, PlayerPrefs::GetInt(LevelHighScoreKey(level), 0)); }
int SavedRecords::EndlessHighScore() { return std::max(0, PlayerPrefs::GetInt(kEndlessHighScore, 0)); }
std::int64_t SavedRecords::StarTotal() {
  std::int64_t total = 0;
  for (int level = 1; level <= kLastLevel; ++level)
    if (IsLevelPlayable(level)) total += LevelStars(level);
  return total;
}
bool SavedRecords::IsAudioEnabled() { return PlayerPrefs::GetBool(kAudioEnable, true); }
int SavedRecords::SelectedCharacter() { return engine::Prefs::GetInt(kSelect, 0); }
bool SavedRecords::OwnsCharacter(int k) { return PlayerPrefsX::GetBool(CharacterKey(k)); }

// An absent wallet and an unreadable one both give 0 here. Code that must tell them apart asks
// WalletKnown() or checks the lookup itself, as BuyAndChooseCharacter() does.
std::int64_t SavedRecords::Wallet() { return std::max<std::int64_t>(0, engine::Prefs::Find(kGem).valueOr(0)); }
bool SavedRecords::WalletKnown() { return engine::Prefs::Find(kGem).ok(); }

int SavedRecords::StarsForScore(int score, int twoStarScore, int threeStarScore) {
  // With scores of 2000 and 3000 for two and three stars, 3000 gives 3, 2999 and 2000 give 2, and
  // 1999 gives 1.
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
                                                              const std::array<int, 3>& starTargets) {
  PuzzleVictory r;
  r.bestScore = saturating::Stored(std::max(LevelHighScore(level), score));
  r.stars = StarsForScore(score, starTargets[1], starTargets[2]);
  r.gems = GemsForStars(r.stars);
  if (level + 1 <= kLastLevel) r.unlockedLevel = level + 1;
  // The payment and the record of what it paid for, in one transaction: the file store's part
  // follows, and whatever cuts it short, the next start finishes it from the record.
  const std::string pending = PendingWinKey(level);
  // Best score and stars share one number: 1200 with 2 stars is stored as 4802, and
  // CompletePendingWins() gets them back as 4802 / 4 and 4802 % 4. The product is 64-bit because
  // four times a large int score would overflow.
  engine::Prefs::Commit({Change::Add(kGem, r.gems),
                         Change::Set(pending, std::int64_t{r.bestScore} * 4 + r.stars)});
  ApplyWinToFileStore(level, r.bestScore, r.stars);
  Remember(pending);
  SaveFileStore();
  r.wallet = Wallet();
  return r;
}

SavedRecords::EndlessVictory SavedRecords::RecordEndlessVictory(int score, bool payForNewBest) {
  EndlessVictory r;
  r.bestScore = EndlessHighScore();
  // Strictly greater, so equalling the best pays nothing and leaves no pending record.
  if (score > r.bestScore) {
    r.newBest = true;
    r.bestScore = score;
    std::vector<Change> step;
    // Only the gem is optional. The best is recorded either way, and when both are present they go
    // into the same commit.
    if (payForNewBest) step.push_back(Change::Add(kGem, 1));
    step.push_back(Change::Set(kPendingEndlessBest, score));
    engine::Prefs::Commit(std::move(step));
    Remember(kPendingEndlessBest);
  }
  PlayerPrefs::SetInt(kEndlessHighScore, r.bestScore);
  // Saved here too: otherwise ending the program after an endless run loses the best.
  SaveFileStore();
  r.wallet = Wallet();
  return r;
}

SavedRecords::CharacterChoice SavedRecords::BuyAndChooseCharacter(int k) {
  CharacterChoice r;
  // The default character needs neither ownership nor a price, so it is handled before any lookup
  // and stays available when the wallet cannot be read.
  if (k == 0) {
    ChooseDefaultCharacter();
    r.selected = true;
    r.wallet = Wallet();
    return r;
  }
  if (k < 1 || k > kBuyableCharacters) {
    engine::Debug::LogWarning("SavedRecords: no character " + std::to_string(k));
    r.wallet = Wallet();
    return r;
  }
  const std::string key = CharacterKey(k);
  const engine::Prefs::Lookup owned = engine::Prefs::Find(key);
  const engine::Prefs::Lookup wallet = engine::Prefs::Find(kGem);
  // An unreadable wallet blocks only a purchase; a character known to be owned can still be
  // chosen.
  if (!owned.ok() || (owned.valueOr(0) != 1 && !wallet.ok())) {
    // Buying on a wallet taken for 0, or a character taken for not owned, would be wrong.
    engine::Debug::LogError("SavedRecords: character " + std::to_string(k) +
                            " not bought or chosen: the saved wallet or characters cannot be read");
    // The wallet field stays at 0 on this path without having been read, so callers must look at
    // `refused` before showing it.
    r.refused = true;
    return r;
  }
  if (owned.valueOr(0) == 1) {
    engine::Prefs::SetInt(kSelect, k);
    r.selected = true;
  } else if (wallet.valueOr(0) >= kCharacterPrice) {
    // A wallet of 12000 is left with 2000. With 9999 this branch is not taken, and the result has
    // `bought`, `selected` and `refused` all false.
    engine::Prefs::Commit(
        {Change::Add(kGem, -kCharacterPrice), Change::Set(key, 1), Change::Set(kSelect, k)});
    r.bought = true;
    r.selected = true;
  }
  r.wallet = Wallet();
  return r;
}

void SavedRecords::ChooseDefaultCharacter() { engine::Prefs::SetInt(kSelect, 0); }

void SavedRecords::RecordLevelButtonPress(int level) {
  PlayerPrefs::SetInt(kLastVisitedLevel, level);
  State().lastVisit = level;
  SaveFileStore();
}

int SavedRecords::LastVisit() { return State().lastVisit; }
void SavedRecords::NoteLastVisit(int level) { State().lastVisit = level; }

void SavedRecords::RecordSoundSetting(bool enabled) {
  PlayerPrefs::SetBool(kAudioEnable, enabled);
  SaveFileStore();
}

std::uint32_t SavedRecords::KindsIntroduced() {
  return static_cast<std::uint32_t>(PlayerPrefs::GetInt(kKindsIntroduced, 0));
}

void SavedRecords::RecordKindIntroduced(int kind) {
  // Kinds stop at 30 so that bit 31, the sign bit of the stored int, is not set here. Kinds 0 and
  // 3 together are stored as 1 + 8 = 9.
  if (kind < 0 || kind >= 31) return;
  const std::uint32_t seen = KindsIntroduced() | (1u << kind);
  // A card already seen causes no write of the file.
  if (seen == KindsIntroduced()) return;
  PlayerPrefs::SetInt(kKindsIntroduced, static_cast<std::int32_t>(seen));
  SaveFileStore();
}

bool SavedRecords::SaveFileStore() {
  SaveState& s = State();
  // Set before anything can fail, so that each early return below leaves the request standing for
  // Update() to retry.
  s.fileSaveWanted = true;
  // A file written now would hold a win whose payment is only in memory.
  if (!engine::Prefs::AllSaved()) return false;
  if (!PlayerPrefs::Flush()) {
    // When the file could not be read, CanSave() is false and SaveProblem() reports that cause
    // instead of a write failure.
    s.fileWriteFailed = PlayerPrefs::CanSave();
    return false;
  }
  s.fileSaveWanted = false;
  s.fileWriteFailed = false;
  if (!s.clearAfterFileSave.empty()) {
    std::vector<Change> clear;
    // Erased only after the flush succeeded. If the run ends between the two, the records are
    // still there and the next start applies them again, which lowers nothing and pays nothing.
    for (const std::string& key : s.clearAfterFileSave) clear.push_back(Change::Erase(key));
    s.clearAfterFileSave.clear();
    engine::Prefs::Commit(std::move(clear));
  }
  return true;
}

int SavedRecords::CompletePendingWins() {
  int completed = 0;
  for (int level = 1; level <= kLastLevel; ++level) {
    const engine::Prefs::Lookup v = engine::Prefs::Find(PendingWinKey(level));
    if (!v.ok()) {
      // The record stays where it is; a later start finishes it.
      engine::Debug::LogError("SavedRecords: the engine store cannot be read; a win left pending is finished later");
      return completed;
    }
    if (v.found != engine::Prefs::Found::Value) continue;
    // A negative value is treated as 0, and a remainder of 0 is raised to one star, the least a
    // won level can have.
    const int best = saturating::Stored(std::max<std::int64_t>(0, v.value) / 4);
    const int stars = std::clamp(static_cast<int>(std::max<std::int64_t>(0, v.value) % 4), 1, 3);
    ApplyWinToFileStore(level, best, stars);
    Remember(PendingWinKey(level));
    ++completed;
    engine::Debug::LogWarning("SavedRecords: the win of level " + std::to_string(level) +
                              " was paid but not all recorded when the last run ended; recorded now");
  }
  const engine::Prefs::Lookup endless = engine::Prefs::Find(kPendingEndlessBest);
  if (endless.found == engine::Prefs::Found::Value) {
    // Only the best is restored; its gem, if one was due, was committed together with this record.
    PlayerPrefs::SetInt(kEndlessHighScore, std::max(EndlessHighScore(), saturating::Stored(endless.value)));
    Remember(kPendingEndlessBest);
    ++completed;
    engine::Debug::LogWarning("SavedRecords: an endless best was not recorded when the last run ended; recorded now");
  }
  // One save covers all the records completed above, and a start that found none writes nothing.
  if (completed > 0) SaveFileStore();
  return completed;
}

void SavedRecords::Update() {
  SaveState& s = State();
  if (!s.fileSaveWanted && engine::Prefs::AllSaved()) return;
  if (++s.frames % kRetryFrames != 0) return;
  // The file store has to wait for the engine store, so trying it after a failed retry would be
  // pointless.
  if (!engine::Prefs::Retry(/*now=*/true)) return;
  if (s.fileSaveWanted) SaveFileStore();
}

bool SavedRecords::SaveBeforeExit(int waitMs) {
  const bool engineSaved = engine::Prefs::SaveBeforeExit(waitMs);
  // Entries stored by reads and the endless best ride along, as at any other save.
  const bool fileSaved = engineSaved && SaveFileStore();
  if (!engineSaved || !fileSaved)
    engine::Debug::LogError("SavedRecords: progress of this run could not all be saved before the end");
  return engineSaved && fileSaved;
}

std::optional<std::string> SavedRecords::SaveProblem() {
  // The first cause that applies is reported. `fileWriteFailed` comes last because SaveFileStore()
  // does not update it while the engine store is waiting, so it may date from an earlier try.
  if (!PlayerPrefs::CanSave() || engine::Prefs::ReadsFailed()) return std::string("a save file could not be read");
  if (!engine::Prefs::AllSaved()) return std::string("the gem store cannot be written");
  if (State().fileWriteFailed) return std::string("the save folder cannot be written");
  return std::nullopt;
}

// Resets only the in-memory bookkeeping; neither store is touched.
void SavedRecords::ResetForTests() { State() = SaveState{}; }
