// SPDX-License-Identifier: MIT
#pragma once
// Runs the built `tovelin` (or another program) as a child process for the command-line tests:
// its exit code and what it wrote, read back from files. The child gets the test's
// environment with SDL's dummy video and audio drivers and its own XDG data, cache and state
// folders (one scratch folder), so it never opens a window or writes into the user's files,
// unless `env` says otherwise.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/TestEngine.h"

namespace apptest {

struct AppResult {
  int exitCode = -1;  // -1 when the child did not exit normally (signal, timeout)
  bool timedOut = false;
  std::string out;
  std::string err;
};

// Runs `program` with `args`. `env` adds or (with nullopt) removes variables.
AppResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::map<std::string, std::optional<std::string>>& env = {}, double timeoutSeconds = 60);
// Runs the game binary this build made.
AppResult RunApp(const std::vector<std::string>& args, double timeoutSeconds = 60);

// The absolute path of an executable found on PATH, or none.
std::optional<std::string> FindOnPath(const std::string& name);

using testing_support::ReadFile;
using testing_support::WriteFile;

// A number or a string field of a flat JSON object such as the run report, or none.
std::optional<double> JsonNumber(const std::string& json, const std::string& key);
std::optional<std::string> JsonString(const std::string& json, const std::string& key);

}  // namespace apptest
