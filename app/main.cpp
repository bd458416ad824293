// SPDX-License-Identifier: MIT
// tovelin: the game in a window, or headless for tests, tools and scripted runs.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/Options.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
  const auto startTime = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
  // Pictures, decoded art and the software renderer's scratch surfaces take up to megabytes
  // each and come and go (a dialog's pop-in makes and drops a dozen): on pages of their own they
  // go back to the system when freed. glibc would raise this bar after the first such free and
  // keep later ones in its heap, which then holds a dozen megabytes it cannot give back.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  app::ParseResult parsed = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) return app::FailUsage(parsed.error);
  const app::Options& o = parsed.options;
  if (o.showHelp) {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  if (o.showVersion) {
    std::printf("tovelin %s\n", TOVELIN_VERSION);
    return 0;
  }
#ifdef __EMSCRIPTEN__
  // In a web page Run() hands the thread to the browser's frame callbacks and never returns:
  // the run must outlive this frame, for as long as the page.
  auto* run = new app::GameRun(o, startTime);
  return run->Run();
#else
  app::GameRun run(o, startTime);
  return run.Run();
#endif
}
