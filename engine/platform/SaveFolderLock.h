// SPDX-License-Identifier: MIT
#pragma once
// One game per save folder: a running game holds an advisory lock (flock) on "tovelin.lock" in
// its data directory for as long as it runs. A second game on the same folder finds it taken
// and does not start, since each game keeps its own view of the progress and would save it
// over the other's. The lock goes with the process that holds it, however that ends (a
// crash, a kill), so a lock file left behind is never mistaken for a running game.
// The file holds the process id of the holder, for the message.
#include <optional>
#include <string>

namespace engine {

class SaveFolderLock {
 public:
  enum class Result { Held, TakenByAnother, Unavailable };
  // Takes the lock of `dir`. TakenByAnother: another game holds it (`holder` gets its process
  // id, when it can be read). Unavailable: the lock file cannot be made or locked at all
  // (a read-only folder, a FIFO in its place); `why` says why, and the game may go on, since it
  // cannot save there anyway.
  Result Take(const std::string& dir, std::string* holder = nullptr, std::string* why = nullptr);
  // Lets the lock go (also done by the destructor, and by the end of the process).
  void Release();
  bool held() const { return fd_ >= 0; }

  SaveFolderLock() = default;
  ~SaveFolderLock() { Release(); }
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  static constexpr const char* kFileName = "tovelin.lock";

 private:
  int fd_ = -1;
};

}  // namespace engine
