// SPDX-License-Identifier: MIT
// The XDG folders and the one-time move of the files older builds kept with the saves.
#include "engine/platform/XdgDirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/TempDir.h"

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;
namespace fs = std::filesystem;

namespace {

// Sets (or, with none, unsets) a variable for one test and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned. An empty old_ means the variable was not set, which is different from set to an
    // empty string.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};

// A data folder as older builds left it: the saves, the two caches and the log beside them.
void LayOutOldDataFolder(const std::string& data) {
  // Each file holds different text, so reading one back also shows whether it was swapped with
  // another.
  WriteFile(data + "/PlayerPrefs.txt", "saves");
  WriteFile(data + "/engine-prefs.sqlite", "settings");
  WriteFile(data + "/art-cache/bubble_01-64x64.art", "pixels");
  WriteFile(data + "/art-cache/index", "index");
  WriteFile(data + "/sound-cache/pop.pcm", "samples");
  WriteFile(data + "/tovelin.log", "the last run\n");
  WriteFile(data + "/tovelin.log.1", "the run before\n");
}

}  // namespace

TEST(XdgFolders, TakeAbsoluteValuesOnlyElseTheHomeFallback) {
  struct Case {
    std::optional<std::string> value;
    std::optional<std::string> home;
    std::string expected;
  } cases[] = {
      {"/srv/cache", "/home/p", "/srv/cache"},
      {"relative/cache", "/home/p", "/home/p/.cache"},  // relative: ignored, as the rules say
      {"", "/home/p", "/home/p/.cache"},
      {std::nullopt, "/home/p", "/home/p/.cache"},
      {std::nullopt, "home-relative", ""},
      {std::nullopt, std::nullopt, ""},
      {"/srv/cache", std::nullopt, "/srv/cache"},
  };
  // Both variables are set afresh for each case and restored at the end of its pass. An absolute
  // value is used even without HOME; otherwise HOME must be absolute too, and the result is empty
  // when neither will do.
  for (const Case& c : cases) {
    ScopedEnv var("XDG_CACHE_HOME", c.value);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(engine::Xdg::BaseDirectory("XDG_CACHE_HOME", ".cache"), c.expected)
        << "XDG_CACHE_HOME=" << c.value.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
  }
}

TEST(XdgFolders, OldCachesAndLogsMoveOnceAndTheSavesStay) {
  TempDir root;
  const std::string data = root.File("share/tovelin"), cache = root.File("cache/tovelin"),
                    state = root.File("state/tovelin");
  LayOutOldDataFolder(data);

  const auto notes = engine::Xdg::MoveOldFiles(data, cache, state);
  // A cache folder counts as one move whatever it holds: two folders and two logs make 4, though
  // five files change place.
  EXPECT_EQ(notes.moved.size(), 4u);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(notes.problems.empty()) << notes.problems.front();
  EXPECT_EQ(ReadFile(cache + "/art-cache/bubble_01-64x64.art"), "pixels");
  EXPECT_EQ(ReadFile(cache + "/art-cache/index"), "index");
  EXPECT_EQ(ReadFile(cache + "/sound-cache/pop.pcm"), "samples");
  EXPECT_EQ(ReadFile(state + "/tovelin.log"), "the last run\n");
  EXPECT_EQ(ReadFile(state + "/tovelin.log.1"), "the run before\n");
  for (const char* gone : {"art-cache", "sound-cache", "tovelin.log", "tovelin.log.1"})
    EXPECT_FALSE(fs::exists(data + "/" + gone)) << gone;
  EXPECT_EQ(ReadFile(data + "/PlayerPrefs.txt"), "saves");
  EXPECT_EQ(ReadFile(data + "/engine-prefs.sqlite"), "settings");

  // Once: the next start finds nothing to move and leaves the new places alone.
  const auto again = engine::Xdg::MoveOldFiles(data, cache, state);
  // The logs already at the new place are not reported as a problem, since no old ones remain to
  // clash with them.
  EXPECT_TRUE(again.moved.empty());
  EXPECT_TRUE(again.problems.empty());
  EXPECT_EQ(ReadFile(state + "/tovelin.log"), "the last run\n");
}

TEST(XdgFolders, ALogFindingOneAtTheNewPlaceStaysAnOldCacheGoes) {
  TempDir root;
  const std::string data = root.File("data"), cache = root.File("cache"), state = root.File("state");
  LayOutOldDataFolder(data);
  // Both kinds of clash are set up here: a log and a cache already at their new places, with text
  // that tells them from the old ones.
  WriteFile(state + "/tovelin.log", "newer\n");
  WriteFile(cache + "/art-cache/index", "newer index");

  const auto notes = engine::Xdg::MoveOldFiles(data, cache, state);
  EXPECT_EQ(ReadFile(state + "/tovelin.log"), "newer\n");
  EXPECT_EQ(ReadFile(data + "/tovelin.log"), "the last run\n");  // never lost
  // Only the log clash is reported. The old cache is dropped without a note, as a cache can be
  // built again, while a log cannot.
  ASSERT_EQ(notes.problems.size(), 1u);
  EXPECT_NE(notes.problems[0].find("tovelin.log stays"), std::string::npos) << notes.problems[0];
  EXPECT_EQ(ReadFile(cache + "/art-cache/index"), "newer index");
  EXPECT_FALSE(fs::exists(data + "/art-cache"));
  // Each log is handled by itself: the older one has a free place and moves although the current
  // one stays.
  EXPECT_EQ(ReadFile(state + "/tovelin.log.1"), "the run before\n");
}

TEST(XdgFolders, OneFolderForEverythingMovesNothing) {
  TempDir root;
  LayOutOldDataFolder(root.path());
  // The trailing slash spells the same folder differently, so comparing the paths as plain text
  // would not be enough. Taken for another folder, its art-cache would look like an old copy of
  // one already moved, and the test above shows that such a copy is deleted.
  const auto notes = engine::Xdg::MoveOldFiles(root.path(), root.path() + "/", root.path());
  EXPECT_TRUE(notes.moved.empty());
  EXPECT_EQ(ReadFile(root.File("tovelin.log")), "the last run\n");
  EXPECT_EQ(ReadFile(root.File("art-cache/index")), "index");
}
