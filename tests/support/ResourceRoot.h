// SPDX-License-Identifier: MIT
#pragma once
// A resource root of a test's own: a fresh temporary directory that is the engine's resource
// root while this object lives (rule tables and level files a fixture writes go there); the
// previous root comes back, and the directory goes, when it dies.
#include <string>

#include "tests/support/TempDir.h"

namespace testing_support {

class ResourceRoot {
 public:
  ResourceRoot();
  ~ResourceRoot();
  ResourceRoot(const ResourceRoot&) = delete;
  ResourceRoot& operator=(const ResourceRoot&) = delete;

  const std::string& path() const { return dir_.path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }

 private:
  TempDir dir_;
  std::string previous_;
};

}  // namespace testing_support
