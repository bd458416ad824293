// SPDX-License-Identifier: MIT
// The end of a run from outside: SIGTERM, SIGINT and SIGHUP save and end it like the close
// button (exit 0, the report written), headless and in a window; and one game per save folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/AppRun.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using apptest::AppResult;
using apptest::ReadFile;

// A child process running the game, not waited for.
class Running {
 public:
  explicit Running(const std::vector<std::string>& argv) {
    pid_ = fork();
    if (pid_ == 0) {
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::freopen("/dev/null", "w", stdout);
      ::freopen("/dev/null", "w", stderr);
      execv(args[0], args.data());
      ::_exit(127);
    }
  }
  ~Running() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }
  void Signal(int sig) const { ::kill(pid_, sig); }
  // The exit code, -1 for a death by signal or when it did not end within `limit`.
  int Wait(std::chrono::seconds limit = 30s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(20ms);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  bool waited_ = false;
};

// Waits until `file` holds `text` (the game's log saying how far it got).
bool WaitForText(const std::string& file, const std::string& text, std::chrono::seconds limit = 30s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && ReadFile(file).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

std::vector<std::string> LongRun(const testing_support::TempDir& dir) {
  // Far more frames than the test waits for: only a signal ends it.
  return {TOVELIN_BINARY, "--headless", "--data-dir", dir.File("data"), "--level", "1", "--frames", "100000000",
          "--report", dir.File("report.json")};
}

class StopSignalTest : public ::testing::TestWithParam<int> {};

TEST_P(StopSignalTest, SavesWritesTheReportAndExitsZero) {
  testing_support::TempDir dir;
  Running game(LongRun(dir));
  ASSERT_TRUE(WaitForText(dir.File("data/tovelin.log"), "First frame"));
  std::this_thread::sleep_for(100ms);
  game.Signal(GetParam());
  EXPECT_EQ(game.Wait(), 0);
  const std::string report = ReadFile(dir.File("report.json"));
  EXPECT_EQ(apptest::JsonString(report, "ended"), "quit");
  EXPECT_NE(report.find("\"progressSaved\": true"), std::string::npos) << report;
  EXPECT_NE(ReadFile(dir.File("data/tovelin.log")).find("Signal " + std::to_string(GetParam())), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == SIGTERM ? "Term" : i.param == SIGINT ? "Int" : "Hup");
                         });

TEST(SaveFolderLockTest, ASecondGameOnTheSameFolderIsRefusedAndAKilledOneLeavesNoLockBehind) {
  testing_support::TempDir dir;
  {
    Running first(LongRun(dir));
    ASSERT_TRUE(WaitForText(dir.File("data/tovelin.log"), "First frame"));
    const AppResult second =
        apptest::RunApp({"--headless", "--data-dir", dir.File("data"), "--level", "1", "--frames", "5"});
    EXPECT_EQ(second.exitCode, 2);
    EXPECT_NE(second.err.find("another game is running on the save folder"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find(std::to_string(first.pid())), std::string::npos) << "names the process";
    first.Signal(SIGKILL);  // no chance to let go of anything
    first.Wait();
  }
  // Another folder is no business of the lock.
  EXPECT_EQ(apptest::RunApp({"--headless", "--data-dir", dir.File("other"), "--frames", "5"}).exitCode, 0);
  const AppResult after = apptest::RunApp({"--headless", "--data-dir", dir.File("data"), "--level", "1", "--frames", "5"});
  EXPECT_EQ(after.exitCode, 0) << after.err;
}

TEST(StopSignalWindowTest, SigtermInAWindowSavesAndWritesTheReport) {
  const std::optional<std::string> xvfb = apptest::FindOnPath("xvfb-run");
  if (!xvfb) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  // The signal goes to the game itself, not to the wrapper.
  const std::string script = std::string("unset SDL_VIDEODRIVER; exec ") + TOVELIN_BINARY + " --data-dir " +
                             dir.File("data") + " --report " + dir.File("report.json");
  Running wrapper({*xvfb, "-a", "/bin/sh", "-c", script});
  ASSERT_TRUE(WaitForText(dir.File("data/tovelin.log"), "First frame", 60s));
  // The game is the one process holding the save folder's lock: its id is in the lock file.
  std::string pid = ReadFile(dir.File("data/tovelin.lock"));
  while (!pid.empty() && pid.back() == '\n') pid.pop_back();
  ASSERT_FALSE(pid.empty());
  ::kill(std::stoi(pid), SIGTERM);
  EXPECT_EQ(wrapper.Wait(60s), 0);
  const std::string report = ReadFile(dir.File("report.json"));
  EXPECT_EQ(apptest::JsonString(report, "ended"), "quit");
  EXPECT_NE(report.find("\"progressSaved\": true"), std::string::npos) << report;
}

}  // namespace
