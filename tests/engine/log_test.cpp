// SPDX-License-Identifier: MIT
// The log file: appended across runs, and kept to its size cap with one file before it.
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/TestEngine.h"

using namespace engine;

namespace {

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(LogFile, IsRotatedAtItsCapKeepingTheOneBefore) {
  testing_support::TempDir dir;
  const std::string path = dir.File("tovelin.log");
  LogSystem::SetQuiet(true);
  constexpr long kCap = 1000;
  const std::string line(90, 'x');  // 100 bytes a line with "[message] " and the line end

  LogSystem::OpenFile(path, kCap);
  for (int i = 0; i < 35; ++i) Debug::Log(line.substr(0, 86) + std::to_string(1000 + i));
  LogSystem::OpenFile("");
  EXPECT_LE(std::filesystem::file_size(path), static_cast<std::uintmax_t>(kCap));
  EXPECT_LE(std::filesystem::file_size(path + ".1"), static_cast<std::uintmax_t>(kCap) + 100);
  EXPECT_FALSE(std::filesystem::exists(path + ".2"));
  EXPECT_NE(Read(path).find("1034"), std::string::npos);         // the newest line is in the current file
  EXPECT_NE(Read(path + ".1").find("1029"), std::string::npos);  // the ten before it in the one before

  // A later run appends, and starts afresh when it finds the file at its cap.
  const std::string before = Read(path);
  LogSystem::OpenFile(path, kCap);
  Debug::Log("next run");
  LogSystem::OpenFile("");
  EXPECT_EQ(Read(path), before + "[message] next run\n");
  std::ofstream(path, std::ios::app) << std::string(kCap, 'y');
  LogSystem::OpenFile(path, kCap);
  Debug::Log("after the cap");
  LogSystem::OpenFile("");
  EXPECT_EQ(Read(path), "[message] after the cap\n");
  EXPECT_EQ(Read(path + ".1"), before + "[message] next run\n" + std::string(kCap, 'y'));
  LogSystem::SetQuiet(false);
}
