#pragma once
// Fixture for the data-layer tests: a fresh temporary data directory and resource root per
// test, the process-wide stores forgotten before and after, and the old settings restored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Storage.h"
#include "tests/support/ClassState.h"
#include "tests/support/TempDir.h"

namespace datatest {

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
  std::string ReadDataFile(const std::string& name) const {
    return testing_support::ReadFile(DataDir() + "/" + name);
  }
  bool DataFileExists(const std::string& name) const { return std::filesystem::exists(DataDir() + "/" + name); }

  // Forgets the file store's memory so the next use reads the files again.
  static void Reload() { Utilities::PlayerPrefs::ResetForTests(); }

 private:
  std::string oldDataDir_;
  std::string oldRoot_;
  testing_support::TempDir root_;  // holds data/ and res/
};

}  // namespace datatest
