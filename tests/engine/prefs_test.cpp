// SPDX-License-Identifier: MIT
// The engine preference store: integers that survive the process being killed.
#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "tests/support/TestEngine.h"

using namespace engine;

// Drives the integer store, the device id and text resources against temporary directories. The
// calls are static and share state across the process, so a test points Storage or Resources at
// its own directory before using them, and the Prefs tests end with Close. Where another process
// is needed, one test forks a child to be killed, and two open the same SQLite file directly to
// play a second writer.
TEST(EnginePrefs, ValuesAndDefaults) {
  testing_support::TempDir dir;
  Storage::SetDataDirectory(dir.path());
  EXPECT_EQ(Prefs::GetInt("gem"), 0);
  EXPECT_EQ(Prefs::GetInt("gem", 7), 7);
  Prefs::SetInt("gem", 300);
  Prefs::SetInt("gem", 400);
  EXPECT_EQ(Prefs::GetInt("gem"), 400);
  EXPECT_TRUE(Prefs::HasKey("gem"));
  Prefs::DeleteKey("gem");
  EXPECT_FALSE(Prefs::HasKey("gem"));
  Prefs::SetInt("key'); DROP TABLE prefs; --", 1);  // keys are bound, never spliced into SQL
  EXPECT_EQ(Prefs::GetInt("key'); DROP TABLE prefs; --"), 1);
  Prefs::Close();
}

TEST(EnginePrefs, AValueSetJustBeforeAKillIsThereAfterARestart) {
  testing_support::TempDir dir;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child stays in the endless loop below, so it cannot return into the test runner and run
  // the remaining tests a second time.
  if (child == 0) {
    close(fds[0]);
    Storage::SetDataDirectory(dir.path());
    Prefs::SetInt("gem", 1234);
    char ok = 1;
    (void)!write(fds[1], &ok, 1);
    for (;;) pause();  // killed here, with no chance to close anything
  }
  // With the parent's copy of the write end shut, a child that dies early makes the read return 0
  // instead of blocking.
  close(fds[1]);
  char ok = 0;
  ASSERT_EQ(read(fds[0], &ok, 1), 1);
  kill(child, SIGKILL);
  // Reaped before the store is opened here, so any file locks the child held are gone by then.
  waitpid(child, nullptr, 0);
  close(fds[0]);

  Storage::SetDataDirectory(dir.path());
  EXPECT_EQ(Prefs::GetInt("gem"), 1234);
  Prefs::Close();
}

TEST(EnginePrefs, ALockedDatabaseKeepsChangesInMemoryAndSavesThemAtTheNextWrite) {
  testing_support::TempDir dir;
  Storage::SetDataDirectory(dir.path());
  Prefs::SetBusyTimeout(50);
  // Another process holds the database for longer than the store waits.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("engine-prefs.sqlite").c_str(), &other), SQLITE_OK);
  // The CREATE commits on its own before BEGIN, so the later ROLLBACK drops just the row x and
  // keeps the table.
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                         "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('x', 1);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  LogCapture log;
  Prefs::SetInt("gem", 500);
  EXPECT_TRUE(log.Contains("database is locked")) << "the log names the real reason";
  // This is SQLite's text for a success code; it would appear if the message were fetched after
  // the failing code had been lost.
  EXPECT_FALSE(log.Contains("not an error"));
  EXPECT_FALSE(Prefs::AllSaved());
  EXPECT_EQ(Prefs::GetInt("gem"), 500);  // the run goes on with the change
  // Replaces the value still waiting to be saved, so 600 and not 500 is what must reach the file.
  Prefs::SetInt("gem", 600);
  EXPECT_EQ(Prefs::GetInt("gem"), 600);

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  Prefs::SetInt("select", 3);  // the next write opens the store and saves what was kept
  EXPECT_TRUE(Prefs::AllSaved());
  Prefs::Close();
  Prefs::SetBusyTimeout(3000);
  // Read after a Close, so the values have to come from the file and not from what was kept in
  // memory.
  EXPECT_EQ(Prefs::GetInt("gem"), 600);
  EXPECT_EQ(Prefs::GetInt("select"), 3);
  Prefs::Close();
}

TEST(EnginePrefs, ARealNumberReadsAsThatNumberAndTextAsAbsent) {
  testing_support::TempDir dir;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(dir.File("engine-prefs.sqlite").c_str(), &other), SQLITE_OK);
  // SQLite keeps what another writer gives it, whatever the column says.
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                         "INSERT INTO prefs VALUES ('gem', 12345.6), ('big', 1e300), ('word', 'many'), "
                         "('wide', 5000000000);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  Storage::SetDataDirectory(dir.path());
  // Rounded to the nearest whole number, not cut down to 12345.
  EXPECT_EQ(Prefs::GetInt("gem"), 12346);
  EXPECT_EQ(Prefs::GetLong("big"), 9200000000000000000LL);  // clamped, never undefined
  EXPECT_EQ(Prefs::Find("word").found, Prefs::Found::Absent);
  EXPECT_EQ(Prefs::GetLong("wide"), 5000000000LL);
  // 5000000000 is above 2147483647, so the narrower read stops at the limit instead of wrapping.
  EXPECT_EQ(Prefs::GetInt("wide"), std::numeric_limits<int>::max());
  Prefs::Close();
}

TEST(DeviceId, IsMadeOnceAndStable) {
  testing_support::TempDir dir;
  Storage::SetDataDirectory(dir.path());
  std::string first = Device::UniqueIdentifier();
  EXPECT_GE(first.size(), 8u);
  Storage::SetDataDirectory(dir.path());  // forgets the cached value
  EXPECT_EQ(Device::UniqueIdentifier(), first);
}

TEST(Resources, NamesMapToTextFilesUnderTheRootAndNeverLeaveIt) {
  testing_support::TempDir dir;
  std::string old = Resources::Root();
  Resources::SetRoot(dir.path());
  std::filesystem::create_directories(dir.File("MapData"));
  Storage::WriteAllText(dir.File("MapData/config_aim_data.txt"), "1\t2");
  EXPECT_EQ(Resources::LoadText("MapData/config_aim_data").value_or(""), "1\t2");
  EXPECT_FALSE(Resources::LoadText("MapData/missing").has_value());
  EXPECT_FALSE(Resources::LoadText("../etc/passwd").has_value());
  EXPECT_FALSE(Resources::LoadText("/etc/passwd").has_value());
  // The root outlives this test. The checks above are EXPECTs, so a failed one still lets this
  // line put the old root back.
  Resources::SetRoot(old);
}
