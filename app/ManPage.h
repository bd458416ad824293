// SPDX-License-Identifier: MIT
#pragma once
// The manual page tovelin(6), written in roff at build time from the same option table as
// `--help` (OptionTable.h), with the keys, the input-script lines, the report keys, the files
// and the exit statuses.
#include <string>

namespace app {

struct ManPageFacts {
  std::string version;      // "0.1.0"
  std::string date;         // "January 2027"
  std::string program;      // where the package puts the program: "/usr/games/tovelin"
  std::string dataFromBin;  // the data folder relative to the program's: "../share/games/tovelin"
  std::string dataExample;  // that folder for `program`: "/usr/share/games/tovelin"
};

std::string ManPage(const ManPageFacts& facts);

}  // namespace app
