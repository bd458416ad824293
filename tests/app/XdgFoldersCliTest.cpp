// SPDX-License-Identifier: MIT
// Where the game keeps its files: the saves in the XDG data folder, the caches in the cache
// folder and the log in the state folder; a player's data folder laid out by an older build
// moves over at the first start, without loss.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/AppRun.h"

namespace apptest {
namespace {

using testing::HasSubstr;
using testing_support::TempDir;
namespace fs = std::filesystem;

TEST(XdgFoldersCli, AnOlderDataFolderMovesOverAndTheGameKeepsEachKindInItsFolder) {
  TempDir home;
  const std::string data = home.File("share/tovelin"), cache = home.File("cache/tovelin"),
                    state = home.File("state/tovelin");
  // First a start that lays the folders out as an older build did: everything with the saves.
  // A screenshot, so that the frames are drawn and the art is cached.
  AppResult first = RunApp({"--headless", "--frames", "30", "--data-dir", data, "--screenshot", home.File("1.png")});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  ASSERT_TRUE(fs::is_directory(data + "/art-cache"));
  const std::string oldLog = ReadFile(data + "/tovelin.log");
  ASSERT_THAT(oldLog, HasSubstr(" started "));
  const std::string saves = ReadFile(data + "/PlayerPrefs.txt");

  const std::map<std::string, std::optional<std::string>> env = {
      {"HOME", home.path()},
      {"XDG_DATA_HOME", home.File("share")},
      {"XDG_CACHE_HOME", home.File("cache")},
      {"XDG_STATE_HOME", home.File("state")}};
  AppResult second =
      RunProgram(TOVELIN_BINARY, {"--headless", "--frames", "30", "--screenshot", home.File("2.png")}, env);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  const std::string log = ReadFile(state + "/tovelin.log");
  EXPECT_EQ(log.rfind(oldLog, 0), 0u) << "the older runs' log lost:\n" << log;
  EXPECT_THAT(log, HasSubstr("Moved art-cache to " + cache));
  EXPECT_FALSE(fs::exists(data + "/tovelin.log"));
  EXPECT_FALSE(fs::exists(data + "/art-cache"));
  EXPECT_FALSE(fs::is_empty(cache + "/art-cache"));
  EXPECT_EQ(ReadFile(data + "/PlayerPrefs.txt"), saves);
  EXPECT_TRUE(fs::exists(data + "/engine-prefs.sqlite"));
}

TEST(XdgFoldersCli, RelativeFolderNamesAreIgnored) {
  TempDir home, cwd, shots;
  const std::map<std::string, std::optional<std::string>> env = {
      {"HOME", home.path()}, {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"}, {"XDG_STATE_HOME", "state"}};
  AppResult run = RunProgram("/bin/sh", {"-c", "cd \"$0\" && exec \"$1\" --headless --frames 5 --screenshot \"$2\"",
                                         cwd.path(), TOVELIN_BINARY, shots.File("shot.png")},
                          env);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(fs::is_empty(cwd.path()));
  EXPECT_TRUE(fs::is_directory(home.File(".local/share/tovelin")));
  EXPECT_TRUE(fs::exists(home.File(".local/state/tovelin/tovelin.log")));
  EXPECT_TRUE(fs::is_directory(home.File(".cache/tovelin/art-cache")));
}

}  // namespace
}  // namespace apptest
