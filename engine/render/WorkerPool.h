// SPDX-License-Identifier: MIT
#pragma once
// A few background threads running queued jobs in order of submission. Threads start with the
// first job, so an engine that never rasterises never spawns one. Destruction drops jobs that
// have not started and waits for the running ones. Where no thread can start, Submit runs the
// job itself before it returns, so callers see the same results, only sooner.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class WorkerPool {
 public:
  explicit WorkerPool(int threads) : threadCount_(threads < 1 ? 1 : threads) {}
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Submit(std::function<void()> job);
  // Jobs queued or running.
  int Outstanding() const;
  // Blocks until every job submitted so far has finished.
  void WaitIdle();

 private:
  void Run();

  const int threadCount_;
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> queue_;
  std::vector<std::thread> threads_;
  int running_ = 0;
  bool stopping_ = false;
};

}  // namespace engine
