// SPDX-License-Identifier: MIT
// tovelin_manpage: writes the manual page tovelin(6) at build time (not installed).
//   tovelin_manpage OUTPUT VERSION DATE PROGRAM DATA_FROM_BIN DATA_EXAMPLE
#include <cstdio>
#include <fstream>

#include "app/ManPage.h"

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fputs("Usage: tovelin_manpage OUTPUT VERSION DATE PROGRAM DATA_FROM_BIN DATA_EXAMPLE\n", stderr);
    return 2;
  }
  const std::string page = app::ManPage({argv[2], argv[3], argv[4], argv[5], argv[6]});
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "tovelin_manpage: could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
