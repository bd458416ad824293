// SPDX-License-Identifier: MIT
#include "tests/support/SourceTree.h"

#include "engine/platform/Storage.h"

#ifndef TOVELIN_SOURCE_DIR
#error "TOVELIN_SOURCE_DIR must be defined by the build"
#endif

namespace testing_support {

std::string SourceAssets() { return std::string(TOVELIN_SOURCE_DIR) + "/assets"; }
std::string SourceResources() { return std::string(TOVELIN_SOURCE_DIR) + "/resources"; }

namespace {
// As the game does at start: the shipped tables are the resources until told otherwise.
const bool kShippedTablesByDefault = [] {
  engine::Resources::SetRoot(SourceResources());
  return true;
}();
}  // namespace

}  // namespace testing_support
