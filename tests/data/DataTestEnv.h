#pragma once
// Fixture for the data-layer tests: a fresh temporary data directory and resource root per
// test, the process-wide stores forgotten before and after, and the old settings restored.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/GlobalData.h"
#include "data/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Storage.h"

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
    std::string tmpl = (std::filesystem::temp_directory_path() / "tovelin-data-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    std::filesystem::create_directories(root_ + "/data");
    std::filesystem::create_directories(root_ + "/res/MapData");
    engine::Storage::SetDataDirectory(root_ + "/data");
    engine::Resources::SetRoot(root_ + "/res");
    Utilities::PlayerPrefs::ResetForTests();
    GlobalData::ResetForTests();
  }

  void TearDown() override {
    Utilities::PlayerPrefs::ResetForTests();
    GlobalData::ResetForTests();
    engine::Storage::SetDataDirectory(oldDataDir_);
    engine::Resources::SetRoot(oldRoot_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::string DataDir() const { return root_ + "/data"; }
  std::string TempRoot() const { return root_; }

  // Writes <resource root>/<name>.txt, e.g. WriteResource("MapData/config_level_data_1", ...).
  void WriteResource(const std::string& name, const std::string& text) const {
    WriteFile(root_ + "/res/" + name + ".txt", text);
  }
  void WriteDataFile(const std::string& name, const std::string& text) const { WriteFile(DataDir() + "/" + name, text); }
  std::string ReadDataFile(const std::string& name) const { return ReadFile(DataDir() + "/" + name); }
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

  static void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

 private:
  std::string oldDataDir_;
  std::string oldRoot_;
  std::string root_;
};

}  // namespace datatest
