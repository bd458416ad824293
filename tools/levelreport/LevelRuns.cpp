/*
 * Plays the games of a plan as child processes and collects one result for each. PlayAll lists the
 * jobs in plan order and starts worker threads; each worker takes the next job and hands it to
 * PlayOne, which makes a directory, runs the game through RunQuietly and has ReadReport read the
 * file it wrote. The workers share an atomic job counter and a result list sized beforehand, where
 * each writes only the slots of its own jobs, so the results need no lock and keep the plan's
 * order.
 */
#include "tools/levelreport/LevelRuns.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program; passing it on gives the games this tool's
// environment.
extern char** environ;

namespace levelreport {
namespace {

namespace fs = std::filesystem;

// Runs argv with its output thrown away; the exit status, or -1 when it could not start or
// was killed for running past the timeout.
int RunQuietly(const std::vector<std::string>& args, int timeoutSeconds) {
  // Holds pointers into `args`, not copies, and ends with the null that posix_spawn requires.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // Unlike posix_spawnp this does not search PATH, so the first argument has to be a path. The
  // error is the return value, not errno.
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  // The steady clock keeps the timeout right when the system time is changed.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  int status = 0;
  for (;;) {
    // With WNOHANG a result of 0 means the game is still running; the loop then sleeps 10 ms and
    // asks again.
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (r < 0) return -1;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // The killed child still has to be waited for, or it would stay behind as a zombie.
      waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A game ended by a signal has no exit status and counts as -1, like one that ran out of time.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that is not there gives an empty string, which ReadReport turns into "unreadable report".
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

RunResult PlayOne(const RunPlan& plan, int level, int player, int seed, const fs::path& work) {
  RunResult r;
  r.level = level;
  r.player = player;
  r.seed = seed;
  // Level, player and seed together make the name unique within a run, as in
  // "level7-player0-seed3", so games running side by side do not meet.
  const fs::path dir = work / ("level" + std::to_string(level) + "-player" + std::to_string(player) + "-seed" +
                               std::to_string(seed));
  std::error_code ec;
  fs::create_directories(dir, ec);
  const fs::path report = dir / "report.json";
  std::vector<std::string> args = {plan.game,    "--headless",         "--level",  std::to_string(level), "--autoplay",
                                   "--seed",     std::to_string(seed), "--report", report.string(),       "--data-dir",
                                   dir.string(), "--log-level",        "error",
                                   "--skill",    plan.players[static_cast<size_t>(player)].ToString()};
  if (!plan.resources.empty()) {
    args.push_back("--resources");
    args.push_back(plan.resources);
  }
  const int status = RunQuietly(args, plan.timeoutSeconds);
  if (status != 0) {
    r.error = status < 0 ? "did not finish" : "exit status " + std::to_string(status);
  } else {
    LevelRuns::ReadReport(ReadWhole(report), r);
  }
  // Comes after the report has been read, and also clears up after failed games.
  fs::remove_all(dir, ec);
  return r;
}

}  // namespace

bool LevelRuns::ReadReport(const std::string& json, RunResult& out) {
  // The last argument makes bad JSON come back as a discarded value instead of an exception, which
  // would end the whole program if it left a worker thread.
  const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    out.error = "unreadable report";
    return false;
  }
  // The keys are checked first because reading a missing key of a const JSON object is undefined.
  for (const char* key : {"state", "score", "shotsFired", "shotsAllowed"}) {
    if (!j.contains(key)) {
      out.error = std::string("report without \"") + key + "\"";
      return false;
    }
  }
  if (!j["state"].is_string() || !j["score"].is_number_integer() || !j["shotsFired"].is_number_integer() ||
      !j["shotsAllowed"].is_number_integer()) {
    out.error = "report with values of the wrong type";
    return false;
  }
  // Nothing is written before all checks have passed, so a rejected report leaves the result's
  // figures as they were.
  out.won = j["state"].get<std::string>() == "won";
  out.score = j["score"].get<int>();
  out.shotsFired = j["shotsFired"].get<int>();
  out.shotsAllowed = j["shotsAllowed"].get<int>();
  out.finished = true;
  return true;
}

std::vector<RunResult> LevelRuns::PlayAll(const RunPlan& plan, Progress progress) {
  struct Job {
    int level, player, seed;
  };
  std::vector<Job> jobs;
  for (int level : plan.levels)
    for (int player = 0; player < static_cast<int>(plan.players.size()); ++player)
      for (int seed = plan.firstSeed; seed < plan.firstSeed + plan.seeds; ++seed) jobs.push_back({level, player, seed});
  std::vector<RunResult> results(jobs.size());

  std::error_code ec;
  // The process id keeps two reports running at the same time out of each other's directories.
  fs::path work = fs::temp_directory_path(ec) / ("tovelin-level-report-" + std::to_string(getpid()));
  fs::create_directories(work, ec);

  std::atomic<size_t> next{0};
  std::atomic<int> done{0};
  std::mutex progressLock;
  auto worker = [&] {
    // Each fetch of the counter gives a different index, so no game is played twice; a worker ends
    // when the index passes the list.
    for (size_t i = next++; i < jobs.size(); i = next++) {
      results[i] = PlayOne(plan, jobs[i].level, jobs[i].player, jobs[i].seed, work);
      const int n = ++done;
      if (progress) {
        std::lock_guard<std::mutex> lock(progressLock);
        progress(n, static_cast<int>(jobs.size()));
      }
    }
  };
  // More threads than jobs would be idle. With no jobs one worker still starts and ends at once.
  const int threads = std::max(1, std::min<int>(plan.jobs, static_cast<int>(jobs.size())));
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
  // The workers use this function's locals by reference, so all must have ended before the
  // directory is removed and the results are returned.
  for (std::thread& t : pool) t.join();
  fs::remove_all(work, ec);
  return results;
}

}  // namespace levelreport
