// SPDX-License-Identifier: MIT
#include "tests/app/AppRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <thread>

// Starts a program as a child with a controlled environment and collects its exit code and output;
// small helpers find an executable and pick fields out of JSON text. RunProgram merges the
// variables, sends the standard streams to files, spawns, polls until the child ends or its time
// is up, and reads the files back. RunApp does the same for the game's binary. POSIX leaves this
// declaration to the program.
extern char** environ;

namespace apptest {

std::optional<std::string> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // A shell reads an empty PATH element as the current directory; here it is passed over.
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

AppResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::map<std::string, std::optional<std::string>>& env, double timeoutSeconds) {
  testing_support::TempDir scratch;
  std::map<std::string, std::optional<std::string>> vars;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    const size_t eq = kv.find('=');
    // Only the first '=' splits, so "A=b=c" gives A the value "b=c".
    if (eq != std::string::npos) vars[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  vars["SDL_VIDEODRIVER"] = "dummy";
  vars["SDL_AUDIODRIVER"] = "dummy";
  // One folder for the saves, the caches and the log, as --data-dir has it.
  vars["XDG_DATA_HOME"] = scratch.path();
  vars["XDG_CACHE_HOME"] = scratch.path();
  vars["XDG_STATE_HOME"] = scratch.path();
  // Applied last, so the caller's values win over the defaults above. A nullopt replaces the
  // inherited value and is then left out of envText, which removes the variable.
  for (const auto& [k, v] : env) vars[k] = v;

  std::vector<std::string> envText;
  for (const auto& [k, v] : vars)
    if (v) envText.push_back(k + "=" + *v);
  std::vector<char*> envp;
  // The pointers lead into envText, so it must be complete by now and stay unchanged until the
  // spawn. The same holds for argText below.
  for (auto& s : envText) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText{program};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argText) argv.push_back(s.data());
  argv.push_back(nullptr);

  const std::string outPath = scratch.File("stdout"), errPath = scratch.File("stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Its own process group, so a timeout ends the child and whatever it started.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  // Group 0 means the child's own pid becomes the group id, which is what kill(-pid) relies on.
  posix_spawnattr_setpgroup(&attr, 0);

  AppResult r;
  pid_t pid = -1;
  // posix_spawn does not search PATH, so `program` must be a path. It returns the error number
  // itself.
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    r.err = "could not start " + program;
    return r;
  }

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  int status = 0;
  for (;;) {
    // With WNOHANG the call gives 0 while the child still runs, so the deadline is tested between
    // polls.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0) return r;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(-pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      r.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (!r.timedOut && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
  r.out = ReadFile(outPath);
  r.err = ReadFile(errPath);
  return r;
}

AppResult RunApp(const std::vector<std::string>& args, double timeoutSeconds) {
  return RunProgram(TOVELIN_BINARY, args, {}, timeoutSeconds);
}

// Takes the first match at any depth: for "level": 7 and the key level it gives 7. The key goes
// into the pattern as it is, so it must be a plain name.
std::optional<double> JsonNumber(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\"\\s*:\\s*(-?[0-9.]+)"))) return std::nullopt;
  return std::stod(m[1].str());
}

// The value ends at the next quote, and escapes are not decoded.
std::optional<std::string> JsonString(const std::string& json, const std::string& key) {
  std::smatch m;
  if (!std::regex_search(json, m, std::regex("\"" + key + "\"\\s*:\\s*\"([^\"]*)\""))) return std::nullopt;
  return m[1].str();
}

}  // namespace apptest
