// SPDX-License-Identifier: MIT
#pragma once
// Fixture for the data-layer tests: a fresh temporary data directory and resource root per
// test, the process-wide stores forgotten before and after, and the old settings restored.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Storage.h"
#include "tests/support/ClassState.h"
#include "tests/support/TempDir.h"

namespace datatest {

// While it lives, no file of this process can grow beyond `bytes` (a full disk, for root
// too): writes past it fail with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

class DataTestEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    oldDataDir_ = engine::Storage::DataDirectory();
    oldRoot_ = engine::Resources::Root();
    std::filesystem::create_directories(DataDir());
    std::filesystem::create_directories(root_.File("res/MapData"));
    engine::Storage::SetDataDirectory(DataDir());
    engine::Resources::SetRoot(root_.File("res"));
    testing_support::ForgetClassWideState();
  }

  void TearDown() override {
    testing_support::ForgetClassWideState();
    engine::Storage::SetDataDirectory(oldDataDir_);
    engine::Resources::SetRoot(oldRoot_);
  }

  std::string DataDir() const { return root_.File("data"); }
  std::string TempRoot() const { return root_.path(); }

  // Writes <resource root>/<name>.txt, e.g. WriteResource("MapData/config_level_data_1", ...).
  void WriteResource(const std::string& name, const std::string& text) const {
    testing_support::WriteFile(root_.File("res/" + name + ".txt"), text);
  }
  void WriteDataFile(const std::string& name, const std::string& text) const {
    testing_support::WriteFile(DataDir() + "/" + name, text);
  }
  std::string ReadDataFile(const std::string& name) const { return testing_support::ReadFile(DataDir() + "/" + name); }
  bool DataFileExists(const std::string& name) const { return std::filesystem::exists(DataDir() + "/" + name); }

  // The names in the data directory, sorted.
  std::vector<std::string> DataFileNames() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(DataDir()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Forgets the file store's memory so the next use reads the files again.
  static void Reload() { Utilities::PlayerPrefs::ResetForTests(); }

 private:
  std::string oldDataDir_;
  std::string oldRoot_;
  testing_support::TempDir root_;  // holds data/ and res/
};

}  // namespace datatest
