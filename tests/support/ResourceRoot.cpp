// SPDX-License-Identifier: MIT
#include "tests/support/ResourceRoot.h"

#include "engine/platform/Storage.h"

namespace testing_support {

// Swaps the engine's resource root for dir_; the destructor restores the old root before the
// member dir_ is destroyed.
ResourceRoot::ResourceRoot() : previous_(engine::Resources::Root()) { engine::Resources::SetRoot(dir_.path()); }

ResourceRoot::~ResourceRoot() { engine::Resources::SetRoot(previous_); }

}  // namespace testing_support
