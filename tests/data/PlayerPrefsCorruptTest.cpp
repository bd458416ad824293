// SPDX-License-Identifier: MIT
// Preference files the store cannot fully use: whatever can be read is kept, the rest is
// logged, and the store stays usable (it can be written and read back).
#include <gtest/gtest.h>

#include <random>

#include "data/PlayerPrefs.h"
#include "data/PrefsCipher.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "tests/data/DataTestEnv.h"

namespace {

using Utilities::PlayerPrefs;
namespace Cipher = Utilities::PrefsCipher;

// Each row of a table supplies the text of one or both preference files, and one parameterized
// test loads it, checks which keys survived and what was logged, then writes and reloads the store
// to prove that it still works. The expectations hold twice: the readable entries must come back
// after the damaged load and again from the rewritten file, which must load without a single log
// line. A second test drops the table and feeds random text to either file, asking only that a new
// value can be saved and read back.
struct CorruptCase {
  const char* name;
  std::string plain;                    // "/PlayerPrefs.txt", none if empty
  std::string secure;                   // "/AdvancedPlayerPrefs.txt" as written, none if empty
  std::string logged;                   // a fragment of the expected log line
  std::map<std::string, int> readable;  // Int32 entries that must be read
  std::vector<std::string> absent;      // keys that must not be present
};

// The text is well formed and enciphered with the usual prefix; just the device id differs, so the
// key is the one thing that stops this store from reading it.
std::string OtherDeviceFile() {
  return Cipher::Encrypt("a : 1 : System.Int32", Cipher::MakeKey(TOVELIN_CIPHER_PREFIX, "zzzzzzzz-other-device"))
      .value();
}

void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

CorruptCase C(const char* name, std::string plain, std::string secure, std::string logged,
              std::map<std::string, int> readable, std::vector<std::string> absent) {
  return {name, std::move(plain), std::move(secure), std::move(logged), std::move(readable), std::move(absent)};
}

std::vector<CorruptCase> Cases() {
  const std::string otherDevice = OtherDeviceFile();
  // Twelve Base64 characters stand for at most nine bytes, so the text stays in the Base64
  // alphabet while most of the cipher text is gone.
  const std::string truncated =
      Cipher::Encrypt("a : 1 : System.Int32 ; b : 2 : System.Int32", Cipher::MakeKey(TOVELIN_CIPHER_PREFIX, "x"))
          .value()
          .substr(0, 12);
  std::vector<CorruptCase> cases;
  cases.push_back(C("BadBase64", "", "!!!! this is not base64 ####", "cannot be deciphered", {}, {"a"}));
  cases.push_back(C("Base64ButNotCipherText", "", "QUJD", "cannot be deciphered", {}, {"a"}));
  cases.push_back(C("TruncatedCipherText", "", truncated, "cannot be deciphered", {}, {"a"}));
  cases.push_back(C("FromAnotherDevice", "", otherDevice, "cannot be deciphered", {}, {"a"}));
  // The two files hold different keys, so p = 4 can come only from the plain file and a missing
  // "a" shows that nothing leaked from the other.
  cases.push_back(C("UnreadableEncipheredFallsBackToPlain", "p : 4 : System.Int32", otherDevice, "cannot be deciphered",
                    {{"p", 4}}, {"a"}));
  // "a : 1" splits into two parts and "junk" into one; both are dropped, while the complete entry
  // between them is kept.
  cases.push_back(C("TooFewParts", "a : 1 ; b : 2 : System.Int32 ; junk", "", "parameterContent has 2 elements",
                    {{"b", 2}}, {"a", "junk"}));
  cases.push_back(
      C("TooManyParts", "a : 1 : System.Int32 : extra", "", "parameterContent has 4 elements", {{"a", 1}}, {}));
  // The first entry wins: a stays 1 and the later 2 is logged and dropped.
  cases.push_back(
      C("SameKeyTwice", "a : 1 : System.Int32 ; a : 2 : System.Int32", "", "appears more than once", {{"a", 1}}, {}));
  cases.push_back(C("UnknownType", "a : 1 : System.Decimal ; b : 2 : System.Int32", "",
                    "Unsupported type: System.Decimal", {{"b", 2}}, {"a"}));
  // Five ways to fail: letters, a number above the Int32 maximum of 2147483647, a word that is no
  // boolean, two decimal points and an empty Int64. Just the Int32 message is checked, but all
  // five keys must be absent.
  cases.push_back(C("NumbersThatDoNotConvert",
                    "a : x1 : System.Int32 ; b : 99999999999 : System.Int32 ; c : maybe : System.Boolean ; "
                    "d : 1.5.2 : System.Single ; e : 7 : System.Int32 ; f :  : System.Int64",
                    "", "does not read as System.Int32", {{"e", 7}}, {"a", "b", "c", "d", "f"}));
  cases.push_back(C("OnlySeparators", " ;  ;  : ", "", "parameterContent has", {}, {}));
  return cases;
}

class PlayerPrefsCorruptInput : public datatest::DataTestEnv, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptInput, KeepsWhatCanBeReadLogsAndStaysUsable) {
  const CorruptCase& c = GetParam();
  if (!c.plain.empty()) WriteDataFile("PlayerPrefs.txt", c.plain);
  if (!c.secure.empty()) WriteDataFile("AdvancedPlayerPrefs.txt", c.secure);
  // Must exist before the store is first used, because the messages under test are logged during
  // the load.
  engine::LogCapture log;
  PlayerPrefs::HasKey("");  // the first use loads the files
  // GetInt without a default gives 0 for a missing key and stores nothing; no expected value is 0,
  // so a lost entry cannot pass.
  for (const auto& [key, value] : c.readable) EXPECT_EQ(PlayerPrefs::GetInt(key), value) << key;
  for (const std::string& key : c.absent) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
  EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
  EXPECT_FALSE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());

  // A flush writes only after a change, so without this entry the damaged file would stay as it
  // was.
  PlayerPrefs::SetInt("after", 1);
  ASSERT_TRUE(PlayerPrefs::Flush());
  Reload();
  engine::LogCapture reloadLog;
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 1);
  for (const auto& [key, value] : c.readable) EXPECT_EQ(PlayerPrefs::GetInt(key), value) << key;
  EXPECT_TRUE(reloadLog.Lines().empty());
}

INSTANTIATE_TEST_SUITE_P(PlayerPrefs, PlayerPrefsCorruptInput, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CorruptCase>& info) {
                           // The test framework needs unique names of letters, digits and
                           // underscores here, so a new case name must keep to that.
                           return std::string(info.param.name);
                         });

class PlayerPrefsGarbage : public datatest::DataTestEnv {};

TEST_F(PlayerPrefsGarbage, RandomBytesNeverBreakTheStore) {
  // The fixed seed gives the same texts in every run, so a failing round can be repeated.
  std::mt19937 rng(1234);
  const std::string alphabet = " ;:\\abc019-.\r\nSystem.Int32String\x01\xff";
  for (int round = 0; round < 200; ++round) {
    std::string text;
    const int length = static_cast<int>(rng() % 120);
    for (int i = 0; i < length; ++i) text += alphabet[rng() % alphabet.size()];
    // Even rounds damage the enciphered file, odd rounds the plain one.
    WriteDataFile(round % 2 ? "PlayerPrefs.txt" : "AdvancedPlayerPrefs.txt", text);
    Reload();
    engine::LogCapture log;
    // The result is left unchecked, since random text might hold a valid "a"; the call just has to
    // return.
    PlayerPrefs::GetInt("a", 3);
    PlayerPrefs::SetString("b", "ok");
    ASSERT_TRUE(PlayerPrefs::Flush());
    Reload();
    EXPECT_EQ(PlayerPrefs::GetString("b"), "ok");
    // Both go, so that the file saved in this round does not lie beside the next round's garbage.
    std::filesystem::remove(DataDir() + "/PlayerPrefs.txt");
    std::filesystem::remove(DataDir() + "/AdvancedPlayerPrefs.txt");
  }
}

}  // namespace
