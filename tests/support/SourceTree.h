// SPDX-License-Identifier: MIT
#pragma once
// The shipped data of the source tree the tests were built from. Tests read the shipped level
// and rule tables unless a fixture sets a resource root of its own (see ResourceRoot.h).
#include <string>

namespace testing_support {

std::string SourceAssets();     // <source>/assets
std::string SourceResources();  // <source>/resources

}  // namespace testing_support
