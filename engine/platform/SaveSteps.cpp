// SPDX-License-Identifier: MIT
#include "engine/platform/SaveSteps.h"

#include <unistd.h>

#include "engine/platform/Storage.h"

namespace engine::SaveSteps {
namespace {
int exitAt = 0;
int passed = 0;
}  // namespace

void Step(const char* where) {
  (void)where;  // kept for a debugger's breakpoint condition
  ++passed;
  // _exit, not exit: no destructor, flush or atexit handler may finish what a kill would cut.
  if (exitAt > 0 && passed == exitAt) ::_exit(kKilledExitCode);
}

void Committed(const char* what) {
  Step(what);
  Storage::Committed();
}

void ExitAtStep(int n) {
  exitAt = n;
  passed = 0;
}

int StepsPassed() { return passed; }

}  // namespace engine::SaveSteps
