// SPDX-License-Identifier: MIT
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

TempDir::TempDir() {
  // Shared by all TempDirs of the process and atomic, so two made at once, even on different
  // threads, get different numbers.
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path() /
              ("tovelin-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // A folder left by an earlier process with the same id must not leak into this test.
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  path_ = base.string();
}

TempDir::~TempDir() {
  // The error_code overload reports a failed removal here instead of throwing out of the
  // destructor; the error is then dropped.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteFile(const std::string& path, const std::string& text) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  // An unopened or empty file adds nothing to the stream, so both come back as an empty string.
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace testing_support
