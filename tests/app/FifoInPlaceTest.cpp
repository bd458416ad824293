// SPDX-License-Identifier: MIT
// A FIFO where the game keeps a file never stops its start: it is reported and skipped.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/app/AppRun.h"
#include "tests/support/TempDir.h"

namespace {

struct FifoCase {
  const char* name;
  const char* file;   // in the data folder
  int exitCode;       // 1: the run's progress could not be saved, and says so
};

class FifoInPlaceTest : public ::testing::TestWithParam<FifoCase> {};

TEST_P(FifoInPlaceTest, AFifoInAFilesPlaceIsSkippedWithoutWaiting) {
  const FifoCase& c = GetParam();
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.File("data"));
  ASSERT_EQ(::mkfifo(dir.File(std::string("data/") + c.file).c_str(), 0644), 0);
  const apptest::AppResult r = apptest::RunApp(
      {"--headless", "--data-dir", dir.File("data"), "--frames", "30", "--report", dir.File("report.json")}, 30);
  EXPECT_FALSE(r.timedOut) << "the start waited on the FIFO";
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir.File("report.json")));
  if (c.exitCode == 1) {
    EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Fifos, FifoInPlaceTest,
                         ::testing::Values(FifoCase{"PlayerPrefs", "PlayerPrefs.txt", 1},
                                           FifoCase{"DeviceId", "device-id", 0},
                                           FifoCase{"Log", "tovelin.log", 0},
                                           FifoCase{"Lock", "tovelin.lock", 0}),
                         [](const ::testing::TestParamInfo<FifoCase>& i) { return std::string(i.param.name); });

}  // namespace
