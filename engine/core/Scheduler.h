// SPDX-License-Identifier: MIT
#pragma once
// Runs the timed sequences (C++20 coroutines) that components start. The engine tells it the
// frame number and calls its two resume passes at their places in the frame (after the
// updates, and at the end of the frame after physics); starting, stopping and forgetting may
// happen at any time on the main thread.
//
// A sequence ends when it returns, when its owner stops it, when the owner is forgotten
// (destroyed), or when the owner or the object it is tied to has died. Its coroutine frames are
// freed at once, except for the sequence that is running: that one is freed as soon as it
// suspends. Sequences started during a pass are not resumed again in the same pass.
#include <memory>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Component;
class Object;

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();  // frees every coroutine frame still held
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The frame the clock is in; waits count from it.
  void SetFrame(long long frame) { frame_ = frame; }
  long long frame() const { return frame_; }
  // True while the end-of-frame pass runs: an end-of-frame wait asked then is for the next frame.
  bool inEndOfFramePass() const { return endOfFramePass_; }

  // Runs the task at once up to its first suspension. `tiedTo`, when given, also ends the
  // sequence as soon as that object is destroyed.
  void Start(Component* owner, Task task, const Object* tiedTo);
  void Stop(const Component* owner);
  // The owner is being destroyed: its sequences end and no longer name it.
  void Forget(const Component* owner);
  int Count(const Component* owner) const;

  // Resumes every sequence that is due: Wait/NextFrame/WaitUntil ones, or EndOfFrame ones.
  void ResumeDue(bool endOfFrame);
  // Drops ended sequences, ending first those whose owner or tied object has died.
  void RemoveEnded();
  // Ends every sequence now (engine teardown).
  void Clear();

  // The sequence being resumed, if any.
  SequenceState* current() const { return current_; }

 private:
  void Resume(SequenceState& s);

  std::vector<std::unique_ptr<SequenceState>> sequences_;
  SequenceState* current_ = nullptr;
  long long frame_ = 0;
  bool endOfFramePass_ = false;
};

}  // namespace engine
