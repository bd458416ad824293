// SPDX-License-Identifier: MIT
#pragma once
// Debug log with three levels. Lines go to stderr (at or above the chosen level), to the
// log file in the data directory once one is opened, and to any capture installed by tests.
// Main thread and worker threads may both log; writes are serialised.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message = 0, Warning = 1, Error = 2 };

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void Write(LogLevel level, std::string_view message);
}  // namespace Debug

namespace LogSystem {
// Lines below this level are not printed to stderr (they still reach the file and captures).
void SetStderrLevel(LogLevel level);
// Parses "message", "warning", "error" (also "info"/"warn"); false if unknown.
bool ParseLevel(std::string_view text, LogLevel& out);
// Appends to `path` from now on; an empty path closes the file. The file never grows much
// beyond `maxBytes`: once it reaches that size (at opening or after a line) it is renamed to
// `path` + ".1", replacing the one before, and a new file is started. So the log and the one
// before it are kept, and no more.
inline constexpr long kDefaultMaxFileBytes = 256 * 1024;
void OpenFile(const std::string& path, long maxBytes = kDefaultMaxFileBytes);
// Silences stderr completely (tests keep their output readable).
void SetQuiet(bool quiet);
}  // namespace LogSystem

struct LogLine {
  LogLevel level;
  std::string text;
};

// Collects every line logged while it lives. Nested captures each see every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Debug::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
};

}  // namespace engine
