// SPDX-License-Identifier: MIT
// One libFuzzer harness; which target it drives is chosen at build time.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzTargets.h"

#ifndef TOVELIN_FUZZ_TARGET
#error "TOVELIN_FUZZ_TARGET (a function of fuzz/FuzzTargets.h) must be defined by the build"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TOVELIN_FUZZ_TARGET(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
