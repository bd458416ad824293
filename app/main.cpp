// tovelin: the game in a window, or headless for tests, tools and scripted runs.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/Options.h"

int main(int argc, char** argv) {
  const auto startTime = std::chrono::steady_clock::now();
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
  app::GameRun run(o, startTime);
  return run.Run();
}
