// SPDX-License-Identifier: MIT
#pragma once
// Scratch files for tests: a unique temporary directory that is removed with everything in it
// when its owner goes, and the one way tests write and read whole files.
#include <string>

namespace testing_support {

// A fresh, empty directory under the system's temporary folder, unique in the machine (the
// process id and a counter name it); deleted with its contents when this object dies.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the directory (`name` may hold subfolders).
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Replaces the file at `path` with `text`, byte for byte, creating the folders it needs.
void WriteFile(const std::string& path, const std::string& text);
// The whole file at `path`; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace testing_support
