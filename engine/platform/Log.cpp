// SPDX-License-Identifier: MIT
#include "engine/platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel stderrLevel = LogLevel::Message;
  bool quiet = false;
  std::FILE* file = nullptr;
  std::string path;
  long maxBytes = LogSystem::kDefaultMaxFileBytes;
  // Not owned: each capture adds itself when constructed and takes itself out when destroyed.
  std::vector<LogCapture*> captures;
};

LogState& State() {
  // Built on first use, so logging also works from constructors of other static objects.
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Message: return "message";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

// The log file opened for appending, without blocking and only when it is a regular file (a
// FIFO in its place would stop the start until something reads it); else none, and the log
// goes to stderr alone.
std::FILE* OpenForAppending(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    std::fprintf(stderr, "[warning] %s is not a regular file; the log goes to stderr only\n", path.c_str());
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "a");
  if (!f) ::close(fd);
  return f;
}

// Moves a full log to "<path>.1" (replacing the one before) and starts a new one. Called with
// the lock held.
void RotateIfFull(LogState& s) {
  if (!s.file || std::ftell(s.file) < s.maxBytes) return;
  std::fclose(s.file);
  const std::string previous = s.path + ".1";
  std::rename(s.path.c_str(), previous.c_str());
  s.file = OpenForAppending(s.path);
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.quiet && level >= s.stderrLevel) {
    // The explicit length is needed because a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
  }
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
    // Hands the line to the system at once, so it is not lost in the buffer if the program
    // crashes.
    std::fflush(s.file);
    RotateIfFull(s);
  }
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(message)});
}

void Debug::Log(std::string_view message) { Write(LogLevel::Message, message); }
void Debug::LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void LogSystem::SetStderrLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().stderrLevel = level;
}

void LogSystem::SetQuiet(bool quiet) {
  std::lock_guard lock(State().mutex);
  State().quiet = quiet;
}

bool LogSystem::ParseLevel(std::string_view text, LogLevel& out) {
  if (text == "message" || text == "info") {
    out = LogLevel::Message;
    return true;
  }
  if (text == "warning" || text == "warn") {
    out = LogLevel::Warning;
    return true;
  }
  if (text == "error") {
    out = LogLevel::Error;
    return true;
  }
  // Unknown text leaves `out` untouched, so a caller's preset default survives.
  return false;
}

void LogSystem::OpenFile(const std::string& path, long maxBytes) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.path = path;
  s.maxBytes = maxBytes > 0 ? maxBytes : kDefaultMaxFileBytes;
  s.file = path.empty() ? nullptr : OpenForAppending(path);
  // "a" puts the position at the end only at the first write; the size check needs it now.
  if (s.file) std::fseek(s.file, 0, SEEK_END);
  RotateIfFull(s);
}

LogCapture::LogCapture() {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(State().mutex);
  auto& c = State().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty fragment
// matches every line.
int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

}  // namespace engine
