// SPDX-License-Identifier: MIT
#include "engine/platform/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

SaveFolderLock::Result SaveFolderLock::Take(const std::string& dir, std::string* holder, std::string* why) {
  Release();
  const std::string path = dir + "/" + kFileName;
  // Never blocking, never following a link: whatever is at the name, the start goes on.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    if (why) *why = path + ": " + std::strerror(errno);
    return Result::Unavailable;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = path + ": not a regular file";
    ::close(fd);
    return Result::Unavailable;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    if (err == EWOULDBLOCK) {
      if (holder) {
        char text[32] = {};
        const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
        holder->assign(text, n > 0 ? static_cast<size_t>(n) : 0);
        while (!holder->empty() && (holder->back() == '\n' || holder->back() == ' ')) holder->pop_back();
      }
      ::close(fd);
      return Result::TakenByAnother;
    }
    if (why) *why = path + ": " + std::strerror(err);
    ::close(fd);
    return Result::Unavailable;
  }
  // Ours now: say who holds it (a read-only folder keeps the old text; only the lock counts).
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
  }
  fd_ = fd;
  return Result::Held;
}

void SaveFolderLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace engine
