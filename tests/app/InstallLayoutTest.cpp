// SPDX-License-Identifier: MIT
// Where an installed game looks for its data: beside its executable, and only when the folder
// really holds the art and the tables.
#include <gtest/gtest.h>

#include <fstream>

#include "app/InstallLayout.h"
#include "tests/support/TestEngine.h"

namespace {

namespace fs = std::filesystem;

struct LayoutCase {
  const char* name;
  std::vector<const char*> dirs;   // made under the scratch prefix
  std::vector<const char*> files;  // empty files made under the scratch prefix
  bool found;
};

TEST(InstallLayout, DataBesideTheExecutableOnlyWhenItHoldsArtAndTables) {
  const LayoutCase cases[] = {
      {"installed", {"bin", "share/tovelin/art", "share/tovelin/sounds", "share/tovelin/MapData"}, {}, true},
      {"no tables", {"bin", "share/tovelin/art", "share/tovelin/sounds"}, {}, false},
      {"no art", {"bin", "share/tovelin/MapData"}, {}, false},
      {"art is a file", {"bin", "share/tovelin/MapData"}, {"share/tovelin/art"}, false},
      {"nothing shared", {"bin"}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir prefix;
    for (const char* d : c.dirs) fs::create_directories(fs::path(prefix.path()) / d);
    for (const char* f : c.files) std::ofstream(fs::path(prefix.path()) / f);
    const auto dir = app::InstalledDataDirectory(fs::path(prefix.path()) / "bin", "../share/tovelin");
    ASSERT_EQ(dir.has_value(), c.found);
    // Normalised, so that the log and the data paths read as the real folder.
    if (dir) { EXPECT_EQ(*dir, fs::path(prefix.path()) / "share" / "tovelin"); }
  }
}

TEST(InstallLayout, FolderPathsWithATrailingSeparatorAndNoExecutableFolder) {
  testing_support::TempDir prefix;
  fs::create_directories(fs::path(prefix.path()) / "share/tovelin/art");
  fs::create_directories(fs::path(prefix.path()) / "share/tovelin/MapData");
  // SDL gives the executable's folder with a trailing '/'.
  const auto dir = app::InstalledDataDirectory(prefix.path() + "/bin/", "../share/tovelin/");
  ASSERT_TRUE(dir);
  EXPECT_EQ(*dir, fs::path(prefix.path()) / "share" / "tovelin");
  EXPECT_FALSE(app::InstalledDataDirectory({}, "../share/tovelin"));
}

TEST(InstallLayout, ExecutableDirectoryIsTheRunningProgramsFolder) {
  EXPECT_EQ(fs::canonical(app::ExecutableDirectory()), fs::canonical("/proc/self/exe").parent_path());
}

}  // namespace
