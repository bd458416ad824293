// SPDX-License-Identifier: MIT
#include "engine/render/WorkerPool.h"

#include <system_error>

namespace engine {

// Runs queued jobs on threads started on demand, with one mutex guarding the queue, the running
// count and the stop flag. Submit queues and wakes, Run takes from the front, and whoever finishes
// the last job wakes WaitIdle. Joining happens outside the lock, which the threads need in order
// to leave.
WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::Submit(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    // Grows only when jobs outnumber threads: an idle thread and one new job give 1 < 1, so none
    // starts.
    if (static_cast<int>(threads_.size()) < threadCount_ &&
        static_cast<int>(threads_.size()) < static_cast<int>(queue_.size()) + running_) {
      try {
        threads_.emplace_back([this] { Run(); });
      } catch (const std::system_error&) {
        // No thread can start (a build without threads, or the system's limit): the threads
        // already running take the job; with none, it runs here and now, below.
      }
    }
    if (!threads_.empty()) {
      job = nullptr;
    } else {
      // The lock was held since the push, so the back is still this job.
      job = std::move(queue_.back());
      queue_.pop_back();
      ++running_;
    }
  }
  if (!job) {
    wake_.notify_one();
    return;
  }
  job();
  std::lock_guard lock(mutex_);
  --running_;
  if (queue_.empty() && running_ == 0) idle_.notify_all();
}

int WorkerPool::Outstanding() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(queue_.size()) + running_;
}

void WorkerPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
}

void WorkerPool::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    ++running_;
    // Unlocked so other jobs can run and this one may itself call Submit.
    lock.unlock();
    job();
    lock.lock();
    --running_;
    if (queue_.empty() && running_ == 0) idle_.notify_all();
  }
}

}  // namespace engine
