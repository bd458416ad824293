// SPDX-License-Identifier: MIT
// The preference file store: its file format, escaping, getters with defaults, type errors,
// the changed mark and the choice between the plain and the enciphered file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <limits>

#include "data/PlayerPrefs.h"
#include "data/PrefsCipher.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "tests/data/DataTestEnv.h"

namespace {

using Utilities::PlayerPrefs;

// These tests drive the store through its setters and getters and compare the result with the
// exact bytes on disk, or put hand-written files there and check what the getters make of them.
// Two facts shape most of them: the table is loaded at first use, so a file must be in place
// before that or be followed by Reload(), and Flush() writes only once a setter, or a getter
// storing its default, has marked a change. Where a test captures the log, it starts the capture
// before the first access so that messages from loading are seen too.
class PlayerPrefsFormat : public datatest::DataTestEnv {
 protected:
  std::string PlainText() const { return ReadDataFile("PlayerPrefs.txt"); }
  // Built from the same prefix and device id as the store's own key; with any other key the files
  // enciphered here would not decipher.
  static Utilities::PrefsCipher::Key StoreKey() {
    return Utilities::PrefsCipher::MakeKey(TOVELIN_CIPHER_PREFIX, engine::Device::UniqueIdentifier());
  }
};

TEST_F(PlayerPrefsFormat, EntriesAreWrittenInTheFileFormat) {
  PlayerPrefs::SetInt("level", 7);
  PlayerPrefs::SetString("name", "Ann");
  PlayerPrefs::SetBool("sound", true);
  // Below the Int32 minimum of -2147483648, so a value cut to 32 bits would show in the text.
  PlayerPrefs::SetLong("big", -9000000000LL);
  PlayerPrefs::SetFloat("ratio", 0.25f);
  ASSERT_TRUE(PlayerPrefs::Flush());
  // The entries come out sorted by key, not in the order they were set, which is what lets the
  // tests compare whole files.
  EXPECT_EQ(PlainText(),
            "big : -9000000000 : System.Int64 ; level : 7 : System.Int32 ; name : Ann : System.String ; "
            "ratio : 0.25 : System.Single ; sound : True : System.Boolean");
  EXPECT_FALSE(DataFileExists("AdvancedPlayerPrefs.txt"));
}

TEST_F(PlayerPrefsFormat, SeparatorsAndBackslashesAreEscaped) {
  PlayerPrefs::SetString("a;b:c\\d", "x : y ; z\\");
  ASSERT_TRUE(PlayerPrefs::Flush());
  // Each separator or backslash inside a key or value gains one backslash: a;b:c\d becomes
  // a\;b\:c\\d. The bare " : " between the parts stays unescaped, and so the two can be told
  // apart.
  EXPECT_EQ(PlainText(), "a\\;b\\:c\\\\d : x \\: y \\; z\\\\ : System.String");
}

TEST_F(PlayerPrefsFormat, AwkwardKeysAndValuesReadBackUnchanged) {
  const std::vector<std::string> texts = {
      ";",     ":",      "\\",        " ; ", " : ", "\\;",     "\\:",         "\\\\;",       "ends with \\",
      " lead", "trail ", "a ; b : c", " :x", "x: ", "\\ ; \\", "line\nbreak", "caf\xC3\xA9", "",
  };
  // The same text serves as key and value, so both sides of the entry are tested; the "k" in front
  // keeps the key from being empty for the last text.
  for (size_t i = 0; i < texts.size(); ++i) { PlayerPrefs::SetString("k" + texts[i], texts[i]); }
  ASSERT_TRUE(PlayerPrefs::Flush());
  Reload();
  engine::LogCapture log;
  for (size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(PlayerPrefs::GetString("k" + texts[i]), texts[i]) << ::testing::PrintToString(texts[i]);
  }
  // A quiet load means that no text was split in the wrong place, which would have been logged as
  // a bad entry.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlayerPrefsFormat, EmptyStringValueHasAnEmptyMiddlePart) {
  PlayerPrefs::SetString("e", "");
  ASSERT_TRUE(PlayerPrefs::Flush());
  // Two spaces remain between the colons, one from each separator, and a reader must not merge
  // them or the entry would have two parts.
  EXPECT_EQ(PlainText(), "e :  : System.String");
  Reload();
  // GetString gives nullopt for a missing key, so comparing with an empty string also proves that
  // the entry exists.
  EXPECT_EQ(PlayerPrefs::GetString("e"), std::string());
}

TEST_F(PlayerPrefsFormat, OneTrailingLineEndIsIgnored) {
  for (const char* ending : {"\n", "\r\n"}) {
    // The line end follows the last type name; if it were kept, that type would no longer read as
    // System.String and "s" would be lost.
    WriteDataFile("PlayerPrefs.txt", std::string("x : 5 : System.Int32 ; s : abc : System.String") + ending);
    Reload();
    engine::LogCapture log;
    EXPECT_EQ(PlayerPrefs::GetInt("x"), 5);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "abc");
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(PlayerPrefsFormat, AllTypesRoundTrip) {
  PlayerPrefs::SetInt("i", std::numeric_limits<std::int32_t>::min());
  PlayerPrefs::SetLong("l", std::numeric_limits<std::int64_t>::max());
  // 0.1 has no exact binary form, so the exact comparison after the reload holds only if enough
  // digits were written.
  PlayerPrefs::SetFloat("f", 0.1f);
  PlayerPrefs::SetFloat("g", 3.0e10f);
  PlayerPrefs::SetFloat("inf", -std::numeric_limits<float>::infinity());
  PlayerPrefs::SetBool("b", false);
  ASSERT_TRUE(PlayerPrefs::Flush());
  Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("i"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(PlayerPrefs::GetLong("l"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.1f);
  EXPECT_EQ(PlayerPrefs::GetFloat("g"), 3.0e10f);
  EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));
  // The default is true on purpose: a stored false that went missing would come back as true.
  EXPECT_FALSE(PlayerPrefs::GetBool("b", true));
  EXPECT_EQ(PlayerPrefs::GetString("b"), "False");
  EXPECT_EQ(PlayerPrefs::GetString("inf"), "-Infinity");
}

TEST_F(PlayerPrefsFormat, ReadsWhatOtherWritersProduce) {
  // Accepted on reading though the store writes none of it this way: a byte order mark in front,
  // booleans in any letter case, a plus sign and extra spaces around a number.
  WriteDataFile("PlayerPrefs.txt",
                "\xEF\xBB\xBF"
                "b1 : TRUE : System.Boolean ; b2 : false : System.Boolean ; i :  +42  : System.Int32 ; "
                "f : 1E+07 : System.Single ; g : -2.5 : System.Single ; l : -7 : System.Int64");
  engine::LogCapture log;
  EXPECT_TRUE(PlayerPrefs::GetBool("b1"));
  EXPECT_FALSE(PlayerPrefs::GetBool("b2", true));
  EXPECT_EQ(PlayerPrefs::GetInt("i"), 42);
  EXPECT_EQ(PlayerPrefs::GetFloat("f"), 1e7f);
  EXPECT_EQ(PlayerPrefs::GetFloat("g"), -2.5f);
  EXPECT_EQ(PlayerPrefs::GetLong("l"), -7);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PlayerPrefsFormat, DefaultTakingGettersStoreTheDefault) {
  EXPECT_EQ(PlayerPrefs::GetInt("x"), 0);  // no default: nothing stored
  EXPECT_FALSE(PlayerPrefs::HasKey("x"));
  EXPECT_EQ(PlayerPrefs::GetString("s"), std::nullopt);
  // The default is stored as well as returned, which is why asking again with 9 still gives 5.
  EXPECT_EQ(PlayerPrefs::GetInt("x", 5), 5);
  EXPECT_TRUE(PlayerPrefs::GetBool("AudioEnable", true));
  EXPECT_EQ(PlayerPrefs::GetString("s", "hi"), "hi");
  EXPECT_EQ(PlayerPrefs::GetInt("x", 9), 5);  // present now
  // No setter was called, yet the file is written: storing a default counts as a change. Capitals
  // sort before small letters, so AudioEnable comes first.
  ASSERT_TRUE(PlayerPrefs::Flush());
  EXPECT_EQ(PlainText(), "AudioEnable : True : System.Boolean ; s : hi : System.String ; x : 5 : System.Int32");
}

TEST_F(PlayerPrefsFormat, TypedGetterOnAnotherTypeIsLoggedAndLeavesTheTable) {
  PlayerPrefs::SetInt("k", 3);
  // Setting a key again replaces its type along with its value; "k" is now a String.
  PlayerPrefs::SetString("k", "three");
  engine::LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("k"), 0);
  // On a type mismatch the default is returned but not stored, unlike for a missing key; otherwise
  // this call would overwrite "three" with 8.
  EXPECT_EQ(PlayerPrefs::GetInt("k", 8), 8);
  EXPECT_FALSE(PlayerPrefs::GetBool("k", false));
  EXPECT_EQ(PlayerPrefs::GetLong("k"), 0);
  // One message for each of the four mismatched calls above, with or without a default.
  EXPECT_EQ(log.Count("\"k\" holds a System.String"), 4);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "three");
  // The Int32 7 is no Int64 either: types are exact.
  PlayerPrefs::SetInt("n", 7);
  EXPECT_EQ(PlayerPrefs::GetLong("n", 1), 1);
  // GetString is the exception to exact types: it gives the text of an entry of any type, and the
  // default "x" is not used.
  EXPECT_EQ(PlayerPrefs::GetString("n", "x"), "7");
}

TEST_F(PlayerPrefsFormat, DeletesDoNotMarkAChange) {
  const std::string original = "a : 1 : System.Int32 ; b : 2 : System.Int32";
  WriteDataFile("PlayerPrefs.txt", original);
  // The table is emptied in memory only. As deletes set no change mark, the flush below succeeds
  // without writing and the file keeps both entries.
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  PlayerPrefs::DeleteKey("b");
  ASSERT_TRUE(PlayerPrefs::Flush());
  EXPECT_EQ(PlainText(), original);

  // Once anything changed, every flush rewrites the whole table.
  PlayerPrefs::SetInt("c", 3);
  ASSERT_TRUE(PlayerPrefs::Flush());
  // The mark set by SetInt outlives the successful flush, so this delete does reach the disk and
  // leaves an empty file.
  PlayerPrefs::DeleteKey("c");
  ASSERT_TRUE(PlayerPrefs::Flush());
  EXPECT_EQ(PlainText(), "");
}

TEST_F(PlayerPrefsFormat, NoFileStartsEmptyQuietly) {
  engine::LogCapture log;
  EXPECT_FALSE(PlayerPrefs::HasKey("anything"));
  EXPECT_FALSE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
  EXPECT_TRUE(log.Lines().empty());
  // Having nothing to write counts as success, so callers can flush at any time without checking
  // first.
  EXPECT_TRUE(PlayerPrefs::Flush());  // nothing changed: nothing written
  EXPECT_FALSE(DataFileExists("PlayerPrefs.txt"));
}

TEST_F(PlayerPrefsFormat, EncipheredFileIsReadInPreferenceAndReplacedAtTheNextFlush) {
  WriteDataFile("PlayerPrefs.txt", "x : 1 : System.Int32");
  // Written second, so it is not the older of the two files; the differing values of x show which
  // one was read.
  WriteDataFile(
      "AdvancedPlayerPrefs.txt",
      Utilities::PrefsCipher::Encrypt("x : 2 : System.Int32 ; y : a\\;b : System.String", StoreKey()).value());
  EXPECT_EQ(PlayerPrefs::GetInt("x"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("y"), "a;b");
  EXPECT_TRUE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());

  // The game writes plain files: the first flush after a change swaps one file for the other.
  PlayerPrefs::SetInt("z", 3);
  ASSERT_TRUE(PlayerPrefs::Flush());
  EXPECT_FALSE(DataFileExists("AdvancedPlayerPrefs.txt"));
  // x is 2, the enciphered value: the old plain file is replaced as a whole, not merged with the
  // table.
  EXPECT_EQ(PlainText(), "x : 2 : System.Int32 ; y : a\\;b : System.String ; z : 3 : System.Int32");
}

TEST_F(PlayerPrefsFormat, OfTwoFilesTheNewerIsReadAndTheChoiceIsLogged) {
  // An older enciphered file with a few entries beside a newer plain one with many.
  std::string many;
  // The separator goes in front of every entry but the first, so the text has no empty entry to be
  // logged.
  for (int n = 1; n <= 30; ++n) many += (n > 1 ? " ; " : "") + ("LevelStar-" + std::to_string(n)) + " : 2 : System.Int32";
  const std::string few = Utilities::PrefsCipher::Encrypt("LevelStar-1 : 1 : System.Int32", StoreKey()).value();
  for (const bool plainNewer : {true, false}) {
    SCOPED_TRACE(plainNewer ? "plain newer" : "enciphered newer");
    WriteDataFile("PlayerPrefs.txt", many);
    WriteDataFile("AdvancedPlayerPrefs.txt", few);
    const auto now = std::filesystem::file_time_type::clock::now();
    // The times are set by hand, a day apart, because two writes in quick succession could carry
    // the same time or leave the order to chance.
    std::filesystem::last_write_time(DataDir() + "/PlayerPrefs.txt", plainNewer ? now : now - std::chrono::hours(24));
    std::filesystem::last_write_time(DataDir() + "/AdvancedPlayerPrefs.txt",
                                     plainNewer ? now - std::chrono::hours(24) : now);
    Reload();
    engine::LogCapture log;
    // Plain holds 2 and enciphered holds 1 for the same key, so the value tells which file was
    // loaded.
    EXPECT_EQ(PlayerPrefs::GetInt("LevelStar-1"), plainNewer ? 2 : 1);
    EXPECT_EQ(PlayerPrefs::WasReadPlayerPrefsFileEncrypted(), !plainNewer);
    EXPECT_TRUE(log.Contains(std::string("the newer, ") + DataDir() +
                             (plainNewer ? "/PlayerPrefs.txt" : "/AdvancedPlayerPrefs.txt")));
    PlayerPrefs::SetInt("LastVisitedLevel", 3);
    ASSERT_TRUE(PlayerPrefs::Flush());
    Reload();
    // LevelStar-30 exists only in the plain file. When the enciphered one is newer, its single
    // entry is the whole table and the flush drops the other 29.
    EXPECT_EQ(PlayerPrefs::HasKey("LevelStar-30"), plainNewer) << "the newer save is what is kept";
    std::filesystem::remove(DataDir() + "/PlayerPrefs.txt");
  }
}

TEST_F(PlayerPrefsFormat, EncryptionModeWritesTheEncipheredFile) {
  PlayerPrefs::SetInt("x", 1);
  ASSERT_TRUE(PlayerPrefs::Flush());
  PlayerPrefs::EnableEncryption(true);
  // The change comes after the switch of mode, and the flush then moves the whole table, x
  // included, to the enciphered file and deletes the plain one.
  PlayerPrefs::SetString("secret", "v");
  ASSERT_TRUE(PlayerPrefs::Flush());
  EXPECT_FALSE(DataFileExists("PlayerPrefs.txt"));
  const std::string cipherText = ReadDataFile("AdvancedPlayerPrefs.txt");
  EXPECT_TRUE(Utilities::PrefsCipher::IsStrictBase64(cipherText));
  // The cipher text must be a single line, without the line breaks some Base64 encoders insert.
  EXPECT_EQ(cipherText.find('\n'), std::string::npos);
  Reload();
  EXPECT_TRUE(PlayerPrefs::WasReadPlayerPrefsFileEncrypted());
  EXPECT_EQ(PlayerPrefs::GetInt("x"), 1);
  EXPECT_EQ(PlayerPrefs::GetString("secret"), "v");
}

TEST_F(PlayerPrefsFormat, FailedFlushKeepsTheTableAndWarnsWithThePlainPath) {
  PlayerPrefs::SetInt("x", 1);
  ASSERT_TRUE(PlayerPrefs::Flush());
  PlayerPrefs::SetInt("x", 2);
  engine::LogCapture log;
  {
    // A disk that takes no more than a few bytes: the new file cannot be written whole.
    datatest::FileSizeLimit limit(8);
    EXPECT_FALSE(PlayerPrefs::Flush());
  }
  EXPECT_TRUE(log.Contains("PlayerPrefs::Flush() opening file for writing failed: " + DataDir() + "/PlayerPrefs.txt"));
  // The old content survives because the new text is not written straight over the file; the table
  // in memory meanwhile keeps the 2.
  EXPECT_EQ(PlainText(), "x : 1 : System.Int32");
  EXPECT_EQ(PlayerPrefs::GetInt("x"), 2);
  EXPECT_EQ(DataFileNames(), std::vector<std::string>({"PlayerPrefs.txt", "device-id"}));  // no half-written file left
  // No setter runs in between: a failed flush keeps the change mark, so simply calling it again
  // saves the 2 once the limit is gone.
  EXPECT_TRUE(PlayerPrefs::Flush());
  EXPECT_EQ(PlainText(), "x : 2 : System.Int32");
}

}  // namespace

// Floats are written as their shortest text in the shorter notation, as earlier versions of
// the game wrote them: a file saved by either reads the same and is saved again unchanged.
TEST_F(PlayerPrefsFormat, FloatsKeepTheirSavedText) {
  PlayerPrefs::SetFloat("a", 1e-4f);
  PlayerPrefs::SetFloat("b", 3e10f);
  // Plain digits win here: 123456790528 takes 12 characters, 1.2345679E+11 takes 13.
  PlayerPrefs::SetFloat("c", 123456790528.0f);
  PlayerPrefs::SetFloat("d", -1.5e-7f);
  PlayerPrefs::SetFloat("e", 100.0f);
  // The exponent form wins here: 1E+05 takes 5 characters against 6 for 100000, while 100 above
  // stays plain. Exponents have at least two digits.
  PlayerPrefs::SetFloat("f", 1e5f);
  // Negative zero keeps its sign in the text. It compares equal to 0, so only the file text can
  // show this.
  PlayerPrefs::SetFloat("g", -0.0f);
  ASSERT_TRUE(PlayerPrefs::Flush());
  const std::string text =
      "a : 1E-04 : System.Single ; b : 3E+10 : System.Single ; c : 123456790528 : System.Single ; "
      "d : -1.5E-07 : System.Single ; e : 100 : System.Single ; f : 1E+05 : System.Single ; "
      "g : -0 : System.Single";
  EXPECT_EQ(PlainText(), text);
  Reload();
  EXPECT_EQ(PlayerPrefs::GetFloat("c"), 123456790528.0f);
  EXPECT_EQ(PlayerPrefs::GetFloat("d"), -1.5e-7f);
  // Adding and deleting z marks a change but leaves the table as it was loaded, so the flush
  // really rewrites the floats from the values read back. Without it nothing would be written and
  // the last comparison would prove nothing.
  PlayerPrefs::SetInt("z", 1);
  PlayerPrefs::DeleteKey("z");
  ASSERT_TRUE(PlayerPrefs::Flush());
  EXPECT_EQ(PlainText(), text);
}
