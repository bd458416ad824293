// SPDX-License-Identifier: MIT
#pragma once
// The one owner of the player's progress: the catalogue of everything the game remembers
// between runs, the readers every screen uses, and the steps that change it.
//
//   key                      store   type     when absent
//   "gem"                    engine  int64    0       the gem wallet (read as 0..2^63-1)
//   "select"                 engine  int 0-9  0       chosen character (0 = default one)
//   "character1".."9"        engine  bool     false   owned characters (PlayerPrefsX)
//   "PendingWin-" n          engine  int64    -       a won level n not yet in the file store:
//                                                     best score * 4 + stars
//   "PendingEndlessBest"     engine  int64    -       an endless best not yet in the file store
//   "AudioEnable"            file    bool     true    sound on
//   "LevelUnlocked-" n       file    bool     false   level n playable (level 1 always is)
//   "LevelStar-" n           file    int 0-3  0       best stars of level n
//   "LevelHighScore-" n      file    int      0       best score of level n
//   "EndlessHighScore"       file    int      0       endless best score
//   "LastVisitedLevel"       file    int      -       last level button pressed
//   "KindsIntroduced"        file    int      0       bubble kinds whose card was shown: bit k
//                                                     for kind k of BubbleKinds (saves made
//                                                     before the cards lack it: none seen)
//
// File-store reads go through the default-taking getters, so a read stores the default and
// the entry reaches the file with the next save. Values are clamped on the way in.
//
// One action, one step. A win pays its gems and writes its pending record in one engine-store
// transaction, then writes the file store and clears the record; a purchase takes the price,
// gives the character and chooses it in one transaction. A run killed at any instant leaves all
// of an action or none of it, and a pending record left behind is completed by the next start
// (CompletePendingWins). The file store is never saved while an engine-store change is still
// waiting to be written, so the file never holds a win whose payment is not on disk.
//
// A store that cannot be read is never taken for empty: the wallet is then unknown
// (WalletKnown false), a purchase is refused, and a payment is added by the store itself to
// the value on disk. SaveProblem() tells the screens when progress is not reaching the disk.
// Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class SavedRecords {
 public:
  static constexpr int kLastLevel = 50;
  static constexpr int kBuyableCharacters = 9;
  static constexpr int kCharacterPrice = 10000;

  static constexpr const char* kGem = "gem";
  static constexpr const char* kSelect = "select";
  static constexpr const char* kAudioEnable = "AudioEnable";
  static constexpr const char* kEndlessHighScore = "EndlessHighScore";
  static constexpr const char* kLastVisitedLevel = "LastVisitedLevel";
  static constexpr const char* kPendingEndlessBest = "PendingEndlessBest";
  static constexpr const char* kKindsIntroduced = "KindsIntroduced";

  static std::string LevelUnlockedKey(int level);   // "LevelUnlocked-" + level
  static std::string LevelStarKey(int level);       // "LevelStar-" + level
  static std::string LevelHighScoreKey(int level);  // "LevelHighScore-" + level
  static std::string CharacterKey(int k);           // "character" + k
  static std::string PendingWinKey(int level);      // "PendingWin-" + level

  // Readers, with the catalogue's defaults (file-store reads store the default).
  static bool IsLevelUnlocked(int level);
  // Level 1 is playable regardless; the record is still read (and so stored) for it.
  static bool IsLevelPlayable(int level);
  static int LevelStars(int level);      // 0..3
  static int LevelHighScore(int level);  // 0..int max
  static int EndlessHighScore();         // 0..int max
  // The stars of every playable level 1..50, summed in 64 bits (the map's star counter).
  static std::int64_t StarTotal();
  static bool IsAudioEnabled();
  static int SelectedCharacter();  // 0..9 as saved; another value shows no character
  static bool OwnsCharacter(int k);

  // The wallet (0 when it cannot be read; see WalletKnown).
  static std::int64_t Wallet();
  static std::int64_t StoredGems() { return Wallet(); }
  // False while the saved wallet cannot be read: show no number rather than a wrong one.
  static bool WalletKnown();

  // 3 stars from the three-star score up, 1 below the two-star score, else 2. A won level
  // always earns at least one star.
  static int StarsForScore(int score, int twoStarScore, int threeStarScore);
  // 100, 300 or 500 gems for 1, 2 or 3 stars.
  static int GemsForStars(int stars);

  struct PuzzleVictory {
    int stars = 0;
    int gems = 0;               // gems just paid
    int bestScore = 0;          // best score of the level, this game included
    std::int64_t wallet = 0;    // the wallet after payment
    int unlockedLevel = -1;     // level + 1 when it was unlocked, -1 after the last level
  };
  // A puzzle victory in `level` with the final `score`; `starTargets` are the level's one-,
  // two- and three-star scores. Best score (never lowered), stars (never lowered), gems paid,
  // "LevelUnlocked-" n+1 when n < 50: one step, as above.
  static PuzzleVictory RecordPuzzleVictory(int level, int score, const std::array<int, 3>& starTargets);

  struct EndlessVictory {
    bool newBest = false;
    int bestScore = 0;
    std::int64_t wallet = 0;  // + 1 gem for a new best
  };
  // An endless stage won with `score`: a new best pays one gem (unless `payForNewBest` is
  // false: a second saving of the same stage), the best reaches the file store, one step.
  static EndlessVictory RecordEndlessVictory(int score, bool payForNewBest = true);

  struct CharacterChoice {
    bool bought = false;    // the character was bought now
    bool selected = false;  // "select" now names it
    bool refused = false;   // the wallet or the ownership could not be read: nothing changed
    std::int64_t wallet = 0;
  };
  // Buying and choosing character k (1..9): if not owned and the wallet holds at least the
  // price, the price leaves the wallet, the character becomes owned and chosen, in one
  // transaction; if owned, "select" = k. k = 0 chooses the default character. Other k change
  // nothing.
  static CharacterChoice BuyAndChooseCharacter(int k);
  static void ChooseDefaultCharacter();

  // A level button pressed on the map: "LastVisitedLevel" = level, then a save; the level is
  // also this run's last visit.
  static void RecordLevelButtonPress(int level);
  // The level the map's squirrel icon last stood at in this run of the program (the level last
  // chosen on the map, or the level last unlocked and glided to); -1 before any. Kept for the
  // run only: a new run starts the icon at the highest open level.
  static int LastVisit();
  static void NoteLastVisit(int level);
  // The sound switched on or off: "AudioEnable" = enabled, then a save.
  static void RecordSoundSetting(bool enabled);
  // The bubble kinds whose card the player has seen, one bit each (bits beyond the kinds the
  // game knows are kept as read); a card seen adds its bit, then a save.
  static std::uint32_t KindsIntroduced();
  static void RecordKindIntroduced(int kind);

  // At start: a win or endless best whose payment reached the engine store but whose records
  // did not reach the file store (the last run ended in between) is written now. Returns the
  // number of records completed.
  static int CompletePendingWins();
  // Once a frame: what could not be saved is tried again once every 60 frames (a second of
  // play), the engine store first and then the file store that waited for it.
  static void Update();
  // At the end of a run: everything kept is saved now if it can be, waiting up to `waitMs`
  // for a lock. True when all is on disk.
  static bool SaveBeforeExit(int waitMs = 5000);
  // Why this run's progress is not reaching the disk, for the player; nullopt when it is.
  static std::optional<std::string> SaveProblem();

  static void ResetForTests();

 private:
  // Writes the file store once nothing is waiting in the engine store; clears the pending
  // records it carried. False when it could not be written (yet).
  static bool SaveFileStore();
};
