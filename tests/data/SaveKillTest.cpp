// SPDX-License-Identifier: MIT
// One action, one step: a win and a purchase ended by a kill at every step that reaches the
// disk (each file written, renamed, deleted; each engine-store transaction begun and
// committed) leave, after the next start, all of the action or none of it. And the stores
// locked or unreadable at the wrong moment never turn into a wrong wallet.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "data/PlayerPrefs.h"
#include "data/SavedRecords.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SaveSteps.h"
#include "tests/data/DataTestEnv.h"

namespace {

using Utilities::PlayerPrefs;
namespace SaveSteps = engine::SaveSteps;

// What a player sees of the progress this test changes.
struct Seen {
  std::int64_t gems = 0;
  int stars = 0, best = 0, character = 0, select = 0;
  bool next = false;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{gems " << s.gems << ", stars " << s.stars << ", best " << s.best << ", next " << s.next
             << ", character3 " << s.character << ", select " << s.select << "}";
}

class SaveKillTest : public datatest::DataTestEnv {
 protected:
  static constexpr std::array<int, 3> kTargets = {100, 2000, 3000};

  // As a new run: the stores forgotten, then what the game does first.
  static void Restart() {
    engine::Prefs::Close();
    PlayerPrefs::ResetForTests();
    SavedRecords::ResetForTests();
    SavedRecords::CompletePendingWins();
  }

  static Seen Look() {
    Seen s;
    s.gems = SavedRecords::Wallet();
    s.stars = SavedRecords::LevelStars(7);
    s.best = SavedRecords::LevelHighScore(7);
    s.next = SavedRecords::IsLevelUnlocked(8);
    s.character = engine::Prefs::GetInt("character3");
    s.select = engine::Prefs::GetInt("select");
    return s;
  }

  // Runs `action` in a child process that dies at its n-th save step (as a kill -9 there
  // would). True when it died there; false when the action finished first.
  static bool KilledAt(int n, const std::function<void()>& action) {
    engine::Prefs::Close();  // the child opens the database itself
    PlayerPrefs::ResetForTests();
    const pid_t child = fork();
    if (child == 0) {
      SaveSteps::ExitAtStep(n);
      action();
      ::_exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return WIFEXITED(status) && WEXITSTATUS(status) == SaveSteps::kKilledExitCode;
  }

  // The sweep: a kill at every step in turn, from the same saved state each time.
  void Sweep(const std::function<void()>& prepare, const std::function<void()>& action, const Seen& before,
             const Seen& after, int& steps) {
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 200) << "the action never finished";
      std::filesystem::remove_all(DataDir());
      std::filesystem::create_directories(DataDir());
      Restart();
      prepare();
      const bool killed = KilledAt(n, action);
      Restart();
      const Seen seen = Look();
      EXPECT_TRUE(seen == before || seen == after) << "killed at step " << n << ": " << seen;
      // What the next start completed stays so: a second start changes nothing.
      Restart();
      EXPECT_EQ(Look(), seen) << "killed at step " << n;
      if (!killed) {
        EXPECT_EQ(seen, after) << "the finished action";
        steps = n - 1;
        return;
      }
    }
  }
};

TEST_F(SaveKillTest, AWinKilledAtAnyStepIsWhollyThereOrNotAtAllAfterTheNextStart) {
  const auto prepare = [] {
    engine::Prefs::SetInt("gem", 12345);
    PlayerPrefs::SetInt("LevelStar-7", 1);
    PlayerPrefs::SetInt("LevelHighScore-7", 500);
    PlayerPrefs::Flush();
  };
  const Seen before{12345, 1, 500, 0, 0, false};
  const Seen after{12645, 2, 2500, 0, 0, true};
  int steps = 0;
  Sweep(prepare, [] { SavedRecords::RecordPuzzleVictory(7, 2500, kTargets); }, before, after, steps);
  EXPECT_GE(steps, 6) << "a win passes the engine store's begin and commit and the file's write and rename";
}

TEST_F(SaveKillTest, APurchaseKilledAtAnyStepTakesThePriceOnlyWithTheCharacter) {
  const auto prepare = [] { engine::Prefs::SetInt("gem", 10040); };
  const Seen before{10040, 0, 0, 0, 0, false};
  const Seen after{40, 0, 0, 1, 3, false};
  int steps = 0;
  Sweep(prepare, [] { SavedRecords::BuyAndChooseCharacter(3); }, before, after, steps);
  EXPECT_GE(steps, 2);
}

TEST_F(SaveKillTest, AnEndlessBestKilledAtAnyStepKeepsItsGemOnlyWithTheBest) {
  const auto prepare = [] { engine::Prefs::SetInt("gem", 7); };
  const auto look = [] { return std::pair{SavedRecords::Wallet(), SavedRecords::EndlessHighScore()}; };
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 200);
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    Restart();
    prepare();
    const bool killed = KilledAt(n, [] { SavedRecords::RecordEndlessVictory(250000); });
    Restart();
    const auto seen = look();
    using Pair = std::pair<std::int64_t, int>;
    EXPECT_TRUE(seen == Pair(7, 0) || seen == Pair(8, 250000))
        << "killed at step " << n << ": " << seen.first << " gems, best " << seen.second;
    if (!killed) break;
  }
}

// Another process holds the engine store's lock for longer than the game waits: a store
// left in the rollback journal's mode (an older build, a tool), so that readers are shut out
// as well, holding `gems`.
class HeldStore {
 public:
  HeldStore(const std::string& path, int gems) {
    sqlite3_open(path.c_str(), &db_);
    const std::string sql = "PRAGMA journal_mode=DELETE;"
                            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                            "INSERT OR REPLACE INTO prefs VALUES ('gem', " + std::to_string(gems) + ");"
                            "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO prefs VALUES ('other', 1);";
    ok_ = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~HeldStore() { Release(); }
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }
  bool ok() const { return ok_; }

 private:
  sqlite3* db_ = nullptr;
  bool ok_ = false;
};

TEST_F(SaveKillTest, AWalletThatCannotBeReadIsNeverTakenForEmpty) {
  engine::Prefs::SetBusyTimeout(30);
  HeldStore held(DataDir() + "/engine-prefs.sqlite", 12345);
  ASSERT_TRUE(held.ok());

  EXPECT_FALSE(SavedRecords::WalletKnown());
  EXPECT_TRUE(SavedRecords::SaveProblem());
  // No purchase on a wallet taken for 0 (nor on one taken for 12345 unread).
  EXPECT_TRUE(SavedRecords::BuyAndChooseCharacter(3).refused);
  // A win pays on top of what is on disk, whatever could be read: kept until the store opens,
  // and the file store waits with it, so the file never holds a win that is not paid.
  SavedRecords::RecordPuzzleVictory(7, 2500, kTargets);
  EXPECT_FALSE(engine::Prefs::AllSaved());
  EXPECT_FALSE(DataFileExists("PlayerPrefs.txt"));
  EXPECT_EQ(SavedRecords::LevelStars(7), 2);  // the run itself goes on with the win

  held.Release();
  engine::Prefs::SetBusyTimeout(3000);
  SavedRecords::Update();  // the next frame's try
  SavedRecords::SaveBeforeExit();
  EXPECT_TRUE(engine::Prefs::AllSaved());
  EXPECT_FALSE(SavedRecords::SaveProblem());
  Restart();
  EXPECT_EQ(SavedRecords::Wallet(), 12645);
  EXPECT_EQ(SavedRecords::LevelStars(7), 2);
  EXPECT_FALSE(SavedRecords::BuyAndChooseCharacter(3).refused);
}

TEST_F(SaveKillTest, AStoreLockedToTheEndOfTheRunIsReportedAndLeavesNoneOfTheWin) {
  {
    engine::Prefs::SetBusyTimeout(30);
    HeldStore held(DataDir() + "/engine-prefs.sqlite", 100);
    ASSERT_TRUE(held.ok());
    SavedRecords::RecordPuzzleVictory(7, 2500, kTargets);
    EXPECT_FALSE(SavedRecords::SaveBeforeExit(30)) << "not told as saved";
    EXPECT_TRUE(SavedRecords::SaveProblem());
    engine::Prefs::Close();  // the run ends: what was kept in memory is gone
  }
  engine::Prefs::SetBusyTimeout(3000);
  Restart();
  // Nothing of the win reached the disk: neither the gems nor the stars.
  EXPECT_EQ(SavedRecords::Wallet(), 100);
  EXPECT_EQ(SavedRecords::LevelStars(7), 0);
}

}  // namespace
