// SPDX-License-Identifier: MIT
// The enciphered preference file checked against an independent implementation: the openssl
// command line (DES-CBC needs its legacy provider; the test skips where that is missing).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "data/PlayerPrefs.h"
#include "data/PrefsCipher.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "tests/data/DataTestEnv.h"

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;
using Utilities::PlayerPrefs;
namespace Cipher = Utilities::PrefsCipher;

// Passes preference files between the store and the openssl command line in both directions, so
// that a mistake shared by the store's own reading and writing would still show. The fixture
// derives the key from the build's prefix and the device identifier, then tries openssl once; if
// that fails, every test here is skipped, even the one that only builds keys.
std::string Hex(const Cipher::Key& key) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : key) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

class PlayerPrefsCipher : public datatest::DataTestEnv {
 protected:
  // Runs openssl enc on `in`, writing `out`; false when openssl or its DES support is absent.
  static bool OpenSsl(const Cipher::Key& key, bool decrypt, const std::string& in, const std::string& out) {
    // The key doubles as the initialisation vector, and -A keeps the base64 on one line. Naming
    // the legacy provider stops openssl loading the default one by itself, so both are named.
    const std::string command = "openssl enc -des-cbc -provider legacy -provider default" +
                                std::string(decrypt ? " -d" : "") + " -K " + Hex(key) + " -iv " + Hex(key) +
                                " -base64 -A -in '" + in + "' -out '" + out + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
  }
  void SetUp() override {
    // The base set-up runs first, so the data directory is in place and old state is forgotten
    // before the key is made.
    DataTestEnv::SetUp();
    key_ = Cipher::MakeKey(TOVELIN_CIPHER_PREFIX, engine::Device::UniqueIdentifier());
    const std::string probe = TempRoot() + "/probe";
    WriteFile(probe, "probe");
    if (!OpenSsl(key_, false, probe, probe + ".enc")) GTEST_SKIP() << "openssl without DES (legacy provider)";
  }
  Cipher::Key key_{};
};

TEST_F(PlayerPrefsCipher, KeyIsPrefixThenFirstFourOfTheDeviceId) {
  const Cipher::Key key = Cipher::MakeKey("abcd", "12345678");
  EXPECT_EQ(std::string(key.begin(), key.end()), "abcd1234");
  // An identifier shorter than four characters is filled up with the character '0', not with zero
  // bytes: "xy" gives "xy00".
  const Cipher::Key shortId = Cipher::MakeKey("abcd", "xy");
  EXPECT_EQ(std::string(shortId.begin(), shortId.end()), "abcdxy00");
}

TEST_F(PlayerPrefsCipher, FileEncipheredByOpensslIsRead) {
  const std::string plain = TempRoot() + "/plain.txt";
  WriteFile(plain, "gem\\:count : 12 : System.Int32 ; name : Zo\xC3\xAB : System.String ; on : True : System.Boolean");
  // The file must be in place before the first Get below, which makes the store read it.
  ASSERT_TRUE(OpenSsl(key_, false, plain, DataDir() + "/AdvancedPlayerPrefs.txt"));
  engine::LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("gem:count"), 12);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "Zo\xC3\xAB");
  EXPECT_TRUE(PlayerPrefs::GetBool("on"));
  EXPECT_TRUE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlayerPrefsCipher, FileEncipheredByTheStoreIsReadByOpenssl) {
  PlayerPrefs::EnableEncryption(true);
  PlayerPrefs::SetInt("LevelStar-3", 2);
  PlayerPrefs::SetString("note", "a ; b");
  // Openssl reads from disk, so the values have to be flushed first.
  ASSERT_TRUE(PlayerPrefs::Flush());
  const std::string out = TempRoot() + "/deciphered.txt";
  ASSERT_TRUE(OpenSsl(key_, true, DataDir() + "/AdvancedPlayerPrefs.txt", out));
  // The semicolon inside the value is escaped, since a bare one separates entries.
  EXPECT_EQ(ReadFile(out), "LevelStar-3 : 2 : System.Int32 ; note : a \\; b : System.String");
}

}  // namespace
