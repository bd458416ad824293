// SPDX-License-Identifier: MIT
#pragma once
// The catalogue of everything the game remembers between runs, and the steps that write it.
//
//   key                      store   type     when absent
//   "gem"                    engine  int      0       the gem wallet's saved copy
//   "select"                 engine  int 0-9  0       chosen character (0 = default one)
//   "character1".."9"        engine  bool     false   owned characters (PlayerPrefsX)
//   "AudioEnable"            file    bool     true    sound on
//   "LevelUnlocked-" n       file    bool     false   level n playable (level 1 always is)
//   "LevelStar-" n           file    int 0-3  0       best stars of level n
//   "LevelHighScore-" n      file    int      0       best score of level n
//   "EndlessHighScore"       file    int      0       endless best score
//   "LastVisitedLevel"       file    int      -       last level button pressed
//
// File-store reads go through the default-taking getters, so a read stores the default and
// the entry reaches the file with the next flush. Engine-store sets are durable at once.
//
// The in-memory wallet (GemsController::_gem) belongs to the menus; the steps here take the
// wallet's value, write "gem" themselves and hand the new value back for the caller to keep.
#include <array>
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

  static std::string LevelUnlockedKey(int level);   // "LevelUnlocked-" + level
  static std::string LevelStarKey(int level);       // "LevelStar-" + level
  static std::string LevelHighScoreKey(int level);  // "LevelHighScore-" + level
  static std::string CharacterKey(int k);           // "character" + k

  // Readers, with the catalogue's defaults (file-store reads store the default).
  static bool IsLevelUnlocked(int level);
  // Level 1 is playable regardless; the record is still read (and so stored) for it.
  static bool IsLevelPlayable(int level);
  static int LevelStars(int level);
  static int LevelHighScore(int level);
  static int EndlessHighScore();
  static bool IsAudioEnabled();
  static int StoredGems();
  static int SelectedCharacter();
  static bool OwnsCharacter(int k);

  // 3 stars from the three-star score up, 1 below the two-star score, else 2. A won level
  // always earns at least one star.
  static int StarsForScore(int score, int twoStarScore, int threeStarScore);
  // 100, 300 or 500 gems for 1, 2 or 3 stars.
  static int GemsForStars(int stars);

  struct PuzzleVictory {
    int stars = 0;
    int gems = 0;            // gems just paid
    int bestScore = 0;       // best score of the level, this game included
    int wallet = 0;          // the wallet after payment (also stored under "gem")
    int unlockedLevel = -1;  // level + 1 when it was unlocked, -1 after the last level
  };
  // The saving step of a puzzle victory in `level` with the final `score`; `starTargets` are
  // the level's one-, two- and three-star scores. In order: best score, stars, gems into the
  // wallet and "gem", old stars, "LevelHighScore-" n, "LevelStar-" n (never lowered),
  // "LevelUnlocked-" n+1 when n < 50, then a flush of the file store.
  static PuzzleVictory RecordPuzzleVictory(int level, int score, const std::array<int, 3>& starTargets, int wallet);

  struct EndlessVictory {
    bool newBest = false;
    int bestScore = 0;
    int wallet = 0;  // + 1 gem for a new best (also stored under "gem")
  };
  // The saving step of an endless stage won with `score`. The best is written also when
  // unchanged, and the file store is flushed so the best survives the program's end. Without
  // `payForNewBest` a new best pays no gem (a second saving of the same stage, once its last
  // points have come in).
  static EndlessVictory RecordEndlessVictory(int score, int wallet, bool payForNewBest = true);

  struct CharacterChoice {
    bool bought = false;    // the character was bought now
    bool selected = false;  // "select" now names it
    int wallet = 0;
  };
  // Buying and choosing character k (1..9): if not owned and the stored "gem" is above 9999,
  // 10000 leave the wallet and it becomes owned; if owned, "select" = k. k = 0 chooses the
  // default character. Other k change nothing.
  static CharacterChoice BuyAndChooseCharacter(int k, int wallet);
  static void ChooseDefaultCharacter();

  // A level button pressed on the map: "LastVisitedLevel" = level, then a flush.
  static void RecordLevelButtonPress(int level);
  // The sound switched on or off: "AudioEnable" = enabled, then a flush.
  static void RecordSoundSetting(bool enabled);
};
