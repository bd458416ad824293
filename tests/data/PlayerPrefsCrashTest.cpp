// SPDX-License-Identifier: MIT
// A process killed at any moment of a flush leaves a preference file that loads with at least
// what it held before: a child process flushes over and over (switching between the plain
// and the enciphered file, so the delete of the other file is hit too) while this process
// kills it at random moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "data/PlayerPrefs.h"
#include "engine/platform/Log.h"
#include "tests/data/DataTestEnv.h"

namespace {

using Utilities::PlayerPrefs;

constexpr int kBaseEntries = 2000;

std::string BaseKey(int i) { return "LevelHighScore-" + std::to_string(i); }

// The child: loads the store afresh, then flushes until killed. After its first flush it
// writes one byte to `ready`, so every round is known to have replaced the file at least once.
[[noreturn]] void FlushForever(int ready) {
  alarm(60);  // never outlive a parent that failed to kill us
  engine::LogSystem::SetQuiet(true);
  PlayerPrefs::ResetForTests();
  int generation = PlayerPrefs::GetInt("generation");
  for (bool secure = false;; secure = !secure) {
    PlayerPrefs::EnableEncryption(secure);
    PlayerPrefs::SetInt("generation", ++generation);
    PlayerPrefs::SetString("note-" + std::to_string(generation % 50), std::string(200, 'x'));
    if (!PlayerPrefs::Flush()) _exit(3);
    if (ready >= 0) {
      const char byte = 1;
      if (write(ready, &byte, 1) != 1) _exit(4);
      close(ready);
      ready = -1;
    }
  }
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

class PlayerPrefsCrash : public datatest::DataTestEnv {};

TEST_F(PlayerPrefsCrash, KilledMidFlushNeverLeavesLessThanBefore) {
  for (int i = 0; i < kBaseEntries; ++i) PlayerPrefs::SetInt(BaseKey(i), i * 7);
  PlayerPrefs::SetInt("generation", 0);
  ASSERT_TRUE(PlayerPrefs::Flush());

  std::mt19937 rng(20240611);
  int known = 0;
  int killedMidWrite = 0;
  int killedBeforeDelete = 0;
  for (int round = 0; round < 60; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      FlushForever(pipeFds[1]);
    }
    close(pipeFds[1]);
    char byte = 0;
    ASSERT_EQ(read(pipeFds[0], &byte, 1), 1) << "round " << round;
    close(pipeFds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

    // A temporary file left behind means the kill landed inside a write.
    if (Exists(DataDir() + "/PlayerPrefs.txt.tmp") || Exists(DataDir() + "/AdvancedPlayerPrefs.txt.tmp")) {
      ++killedMidWrite;
    }
    if (Exists(DataDir() + "/PlayerPrefs.txt") && Exists(DataDir() + "/AdvancedPlayerPrefs.txt")) ++killedBeforeDelete;

    Reload();
    engine::LogCapture log;
    const int generation = PlayerPrefs::GetInt("generation", -1);
    ASSERT_GT(generation, known) << "round " << round;
    int present = 0;
    for (int i = 0; i < kBaseEntries; ++i) present += PlayerPrefs::GetInt(BaseKey(i)) == i * 7 ? 1 : 0;
    ASSERT_EQ(present, kBaseEntries) << "round " << round;
    // A kill between the new file's rename and the old one's deletion leaves both: the
    // choice of the newer one is said, nothing else.
    for (const auto& line : log.Lines())
      ASSERT_NE(line.text.find("are both there; the newer"), std::string::npos) << line.text;
    known = generation;
    Reload();
  }
  // How often the kill hit the two dangerous windows (timing-dependent, so reported only).
  RecordProperty("killed_mid_write", killedMidWrite);
  RecordProperty("killed_before_delete", killedBeforeDelete);
  std::printf("killed inside a write in %d and between rename and delete in %d of 60 rounds\n", killedMidWrite,
              killedBeforeDelete);
}

}  // namespace
