// SPDX-License-Identifier: MIT
#include "engine/platform/Storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/SaveSteps.h"
#include "engine/platform/XdgDirs.h"
#include "engine/platform/WebPage.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Without a home folder either, everything goes to one folder under the working folder.
std::string DefaultDirectory(const char* variable, const char* homeFallback) {
  const std::string base = Xdg::BaseDirectory(variable, homeFallback);
  return base.empty() ? "tovelin-data" : base + "/tovelin";
}

std::string& DataDir() {
  static std::string dir = DefaultDirectory("XDG_DATA_HOME", ".local/share");
  return dir;
}

std::string& CacheDir() {
  static std::string dir = DefaultDirectory("XDG_CACHE_HOME", ".cache");
  return dir;
}

std::string& StateDir() {
  static std::string dir = DefaultDirectory("XDG_STATE_HOME", ".local/state");
  return dir;
}

std::string& ResourceRoot() {
  static std::string root;  // set by the program; empty: no resources
  return root;
}

std::string& DeviceIdCache() {
  static std::string id;
  return id;
}

// Reads errno, so call it straight after the failing call: a close() in between could overwrite
// the reason.
void SetReason(std::string* whyNot, const std::string& what) {
  if (whyNot) *whyNot = what + ": " + std::strerror(errno);
}

// write() may take fewer bytes than asked: if 4 of 10 go out, the loop continues with the last 6.
// An interrupted call is repeated, and empty text succeeds without a write.
bool WriteFd(int fd, std::string_view text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void Storage::SetDataDirectory(std::string dir) {
  Prefs::Close();
  DeviceIdCache().clear();
  CacheDir() = dir;
  StateDir() = dir;
  DataDir() = std::move(dir);
}

const std::string& Storage::DataDirectory() { return DataDir(); }
const std::string& Storage::CacheDirectory() { return CacheDir(); }
const std::string& Storage::StateDirectory() { return StateDir(); }

bool Storage::EnsureDataDirectory() {
  std::error_code ec;
  fs::create_directories(DataDir(), ec);
  // create_directories also returns false when the directory already exists, so success is judged
  // by asking whether it is there now.
  return fs::is_directory(DataDir(), ec);
}

bool Storage::FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Storage::PathExists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::string> Storage::ReadAllText(const std::string& path, std::string* whyNot) {
  // Without blocking: a FIFO in place of a file would wait for a writer for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    SetReason(whyNot, "cannot open");
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (whyNot) *whyNot = "not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  // Reads of a regular file never block anyway; the flag is dropped so none is short.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::string text;
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // A directory opens but does not read; an I/O error can strike half-way. Either way
      // what we hold is not the file.
      SetReason(whyNot, "read failed");
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

bool Storage::WriteAllText(const std::string& path, std::string_view text) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteFd(fd, text);
  ok = (::close(fd) == 0) && ok;
  if (ok) Committed();
  return ok;
}

namespace {

// The temporary files of earlier writes to `path` that died half-way (a killed process, a
// power cut). Only those untouched for a minute: a write in progress takes milliseconds.
void RemoveStaleTemporaries(const std::string& path) {
  const fs::path target(path);
  const std::string prefix = target.filename().string() + ".tmp-";
  std::error_code ec;
  // A bare file name has no parent path, so its temporaries are in the working directory.
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    // For "save.json" the prefix has 14 characters, so only names of exactly 20 can match.
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;  // mkstemp's six
    // The final ec test matters: a failed last_write_time returns the earliest time, which would
    // otherwise look stale.
    if (!entry.is_regular_file(ec) || entry.last_write_time(ec) > cutoff || ec) continue;
    fs::remove(entry.path(), ec);
  }
}

}  // namespace

bool Storage::WriteAllTextAtomic(const std::string& path, std::string_view text, std::string* whyNot) {
  RemoveStaleTemporaries(path);
  SaveSteps::Step("file: begin");
  // A unique name: a stale file or a stray directory of any fixed name would block every write.
  std::string tmp = path + ".tmp-XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) {
    SetReason(whyNot, "cannot create a temporary file beside it");
    return false;
  }
  // mkstemp makes the file private to the owner; the saved files are ordinary ones.
  ::fchmod(fd, 0644);
  bool ok = WriteFd(fd, text) && ::fsync(fd) == 0;
  if (!ok) SetReason(whyNot, "write failed");
  if (::close(fd) != 0 && ok) {
    SetReason(whyNot, "write failed");
    ok = false;
  }
  if (ok) SaveSteps::Step("file: before rename");
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    SetReason(whyNot, "cannot replace it");
    ok = false;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Make the rename itself durable.
  std::string dir = fs::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  SaveSteps::Committed("file");
  return true;
}

bool Storage::DeleteFile(const std::string& path) {
  SaveSteps::Step("file: delete");
  std::error_code ec;
  const bool removed = fs::remove(path, ec);
  if (removed) Committed();
  return removed;
}

std::optional<std::string> Storage::MoveAside(const std::string& path, std::string_view suffix, std::string* whyNot) {
  const std::string base = path + std::string(suffix);
  std::string target = base;
  for (int n = 1; PathExists(target); ++n) target = base + "." + std::to_string(n);
  if (std::rename(path.c_str(), target.c_str()) != 0) {
    SetReason(whyNot, "cannot rename it");
    return std::nullopt;
  }
  Committed();
  return target;
}

void Storage::Committed() { page::Saved(); }

const char* Storage::DatabasePragmas() {
  if constexpr (page::kInPage)
    return "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";
  return "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
}

void Resources::SetRoot(std::string root) { ResourceRoot() = std::move(root); }
const std::string& Resources::Root() { return ResourceRoot(); }

std::optional<std::string> Resources::LoadText(std::string_view name) {
  fs::path rel(name);
  if (rel.is_absolute()) return std::nullopt;
  // Compared part by part: "a/../b" is refused, but "a..b" is an ordinary name.
  for (const auto& part : rel) {
    if (part == "..") return std::nullopt;
  }
  // With an empty root the path below would start at "/", the top of the file system.
  if (ResourceRoot().empty()) return std::nullopt;
  return Storage::ReadAllText(ResourceRoot() + "/" + std::string(name) + ".txt");
}

const std::string& Device::UniqueIdentifier() {
  std::string& id = DeviceIdCache();
  if (!id.empty()) return id;
  Storage::EnsureDataDirectory();
  std::string path = Storage::DataDirectory() + "/device-id";
  if (auto stored = Storage::ReadAllText(path)) {
    std::string s = *stored;
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    // Anything shorter than 8 characters, such as an empty file, is taken as damaged and replaced
    // by a new id.
    if (s.size() >= 8) return id = s;
  }
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string made;
  for (int i = 0; i < 32; ++i) made.push_back(hex[rd() % 16]);
  // If saving fails the new id still serves this run from the cache, but the next run will make
  // another.
  if (!Storage::WriteAllTextAtomic(path, made)) { Debug::LogWarning("Device id could not be stored in " + path); }
  return id = made;
}

}  // namespace engine
