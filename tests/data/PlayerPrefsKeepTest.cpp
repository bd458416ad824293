// SPDX-License-Identifier: MIT
// Progress on disk is never thrown away because this run could not use it: a file that cannot
// be read is kept and nothing is saved over it, an enciphered file with nothing in it does not
// hide the plain file, one that does not decipher is moved aside, and nothing lying beside the
// file can block a flush.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "data/PlayerPrefs.h"
#include "data/PrefsCipher.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "tests/data/DataTestEnv.h"

namespace {

namespace fs = std::filesystem;
using Utilities::PlayerPrefs;
namespace Cipher = Utilities::PrefsCipher;

class PlayerPrefsKeep : public datatest::DataTestEnv {
 protected:
  static Cipher::Key StoreKey() { return Cipher::MakeKey(TOVELIN_CIPHER_PREFIX, engine::Device::UniqueIdentifier()); }
  static std::string OtherDeviceFile(const std::string& plain) {
    return Cipher::Encrypt(plain, Cipher::MakeKey(TOVELIN_CIPHER_PREFIX, "zzzz-another-device")).value();
  }
};

struct UnreadableCase {
  const char* name;
  const char* file;                                   // which of the two files cannot be read
  std::function<void(const std::string& path)> make;  // puts the unreadable thing there
  bool needsNonRoot;                                  // root reads through file modes
};

void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class PlayerPrefsUnreadable : public PlayerPrefsKeep, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(PlayerPrefsUnreadable, IsKeptAndNothingIsSavedOverIt) {
  const UnreadableCase& c = GetParam();
  if (c.needsNonRoot && ::geteuid() == 0) GTEST_SKIP() << "root reads files whatever their mode";
  const std::string path = DataDir() + "/" + c.file;
  const std::string plainBefore = "LevelStar-1 : 3 : System.Int32";
  if (std::string(c.file) != "PlayerPrefs.txt") WriteDataFile("PlayerPrefs.txt", plainBefore);
  c.make(path);

  engine::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::CanSave());
  EXPECT_TRUE(log.Contains(path + " exists but cannot be read"));
  PlayerPrefs::SetInt("LevelStar-2", 1);
  EXPECT_FALSE(PlayerPrefs::Flush());
  EXPECT_FALSE(PlayerPrefs::Flush());
  EXPECT_EQ(log.Count("not saving"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("LevelStar-2"), 1);  // the run plays on from memory

  EXPECT_TRUE(engine::Storage::PathExists(path));
  if (std::string(c.file) != "PlayerPrefs.txt") {
    EXPECT_EQ(PlayerPrefs::GetInt("LevelStar-1"), 3);  // what could be read is played with
    EXPECT_EQ(ReadDataFile("PlayerPrefs.txt"), plainBefore);
  }
}

const UnreadableCase kUnreadable[] = {
    {"PlainIsADirectory", "PlayerPrefs.txt", [](const std::string& p) { fs::create_directory(p); }, false},
    {"PlainIsALinkLoop", "PlayerPrefs.txt", [](const std::string& p) { fs::create_symlink(p, p); }, false},
    {"PlainWithoutReadPermission", "PlayerPrefs.txt",
     [](const std::string& p) {
       std::ofstream(p) << "LevelStar-1 : 3 : System.Int32";
       ::chmod(p.c_str(), 0200);
     },
     true},
    {"EncipheredIsADirectory", "AdvancedPlayerPrefs.txt", [](const std::string& p) { fs::create_directory(p); }, false},
};

INSTANTIATE_TEST_SUITE_P(PlayerPrefs, PlayerPrefsUnreadable, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsKeep, EncipheredFileWithNothingInItDoesNotHideThePlainFile) {
  const std::string plain = "LevelStar-1 : 3 : System.Int32 ; gemsSeen : 7 : System.Int32";
  const std::vector<std::pair<const char*, std::string>> empties = {
      {"zero-length", ""},
      {"only a line end", "\r\n"},
      {"enciphered separators only", Cipher::Encrypt(" ;  ; ", StoreKey()).value()},
  };
  for (const auto& [what, secure] : empties) {
    SCOPED_TRACE(what);
    WriteDataFile("PlayerPrefs.txt", plain);
    WriteDataFile("AdvancedPlayerPrefs.txt", secure);
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("LevelStar-1"), 3);
    EXPECT_FALSE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
    PlayerPrefs::SetInt("LevelStar-2", 2);
    ASSERT_TRUE(PlayerPrefs::Flush());
    EXPECT_EQ(ReadDataFile("PlayerPrefs.txt"),
              "LevelStar-1 : 3 : System.Int32 ; LevelStar-2 : 2 : System.Int32 ; "
              "gemsSeen : 7 : System.Int32");
    EXPECT_FALSE(DataFileExists("AdvancedPlayerPrefs.txt"));
  }

  // An enciphered file that does hold entries still comes first.
  WriteDataFile("PlayerPrefs.txt", plain);
  WriteDataFile("AdvancedPlayerPrefs.txt", Cipher::Encrypt("LevelStar-1 : 1 : System.Int32", StoreKey()).value());
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("LevelStar-1"), 1);
  EXPECT_TRUE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
}

TEST_F(PlayerPrefsKeep, EncipheredFileThatDoesNotDecipherIsMovedAsideNeverDeleted) {
  const std::string first = OtherDeviceFile("LevelStar-1 : 3 : System.Int32");
  const std::string second = OtherDeviceFile("LevelStar-9 : 2 : System.Int32");
  for (const std::string& secure : {first, second}) {
    WriteDataFile("AdvancedPlayerPrefs.txt", secure);
    Reload();
    PlayerPrefs::SetInt("played", 1);
    ASSERT_TRUE(PlayerPrefs::Flush());
    EXPECT_FALSE(DataFileExists("AdvancedPlayerPrefs.txt"));
  }
  // The second run's file does not replace the first one's.
  EXPECT_EQ(ReadDataFile("AdvancedPlayerPrefs.txt.unreadable"), first);
  EXPECT_EQ(ReadDataFile("AdvancedPlayerPrefs.txt.unreadable.1"), second);
  Reload();
  engine::LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("played"), 1);
  EXPECT_TRUE(log.Lines().empty());

  // Writing the enciphered file itself over one that does not decipher moves it aside first.
  WriteDataFile("AdvancedPlayerPrefs.txt", first);
  Reload();
  PlayerPrefs::EnableEncryption(true);
  PlayerPrefs::SetInt("played", 2);
  ASSERT_TRUE(PlayerPrefs::Flush());
  EXPECT_EQ(ReadDataFile("AdvancedPlayerPrefs.txt.unreadable.2"), first);
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("played"), 2);
}

TEST_F(PlayerPrefsKeep, NothingBesideTheFileBlocksAFlush) {
  // What an earlier build's fixed temporary name could have left behind.
  fs::create_directories(DataDir() + "/PlayerPrefs.txt.tmp/inside");
  WriteDataFile("PlayerPrefs.txt.tmp-1", "stale");
  // Left by flushes that died half-way: an old one goes, one that may be in progress stays.
  WriteDataFile("PlayerPrefs.txt.tmp-a1B2c3", "old");
  fs::last_write_time(DataDir() + "/PlayerPrefs.txt.tmp-a1B2c3",
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  WriteDataFile("PlayerPrefs.txt.tmp-d4E5f6", "new");
  for (int value : {1, 2}) {
    PlayerPrefs::SetInt("x", value);
    ASSERT_TRUE(PlayerPrefs::Flush());
    Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("x"), value);
  }
  EXPECT_EQ(DataFileNames(),
            std::vector<std::string>({"PlayerPrefs.txt", "PlayerPrefs.txt.tmp", "PlayerPrefs.txt.tmp-1",
                                      "PlayerPrefs.txt.tmp-d4E5f6", "device-id"}));
  EXPECT_EQ(ReadDataFile("PlayerPrefs.txt.tmp-1"), "stale");
  EXPECT_EQ(fs::status(DataDir() + "/PlayerPrefs.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace
