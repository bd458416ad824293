// SPDX-License-Identifier: MIT
#pragma once
// The options of `tovelin`, in the order `--help` and the man page list them. Both are made
// from this one table (Options.cpp and ManPage.cpp), so neither can miss an option.
#include <string>
#include <vector>

namespace app {

struct OptionInfo {
  std::string name;      // "--level"
  std::string argument;  // "N", or empty for a switch
  std::string help;      // one sentence for --help; may hold line breaks, never a tab
};

// The table, as this build has it (the endless line says whether endless mode is there).
std::vector<OptionInfo> OptionTable();

}  // namespace app
