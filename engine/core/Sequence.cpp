// SPDX-License-Identifier: MIT
#include "engine/core/Sequence.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/core/FrameTime.h"
#include "engine/core/Scheduler.h"

namespace engine {

// Passes control between the nested coroutines of a sequence and records when the scheduler should
// wake it. Awaiting a Task makes the child the leaf and starts it; when the child ends, the parent
// becomes the leaf again and continues within the same resume. The waits store their wake kind and
// frame in the SequenceState shared by all nested frames, which each child copies from its parent.
coro::handle<> Task::promise_type::FinalAwaiter::await_suspend(
    coro::handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    if (p.state) p.state->leaf = p.continuation;
    return p.continuation;
  }
  // The root has ended. Its frame stays suspended here, and the no-op handle returns control to
  // Scheduler::Resume, which sees `done` and destroys it.
  if (p.state) p.state->done = true;
  return coro::noop_coroutine();
}

void Task::promise_type::unhandled_exception() {
  std::fputs("fatal: exception escaped a sequence\n", stderr);
  std::terminate();
}

Task& Task::operator=(Task&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Task::~Task() {
  if (handle_) handle_.destroy();
}

coro::handle<> Task::await_suspend(Handle parent) noexcept {
  promise_type& child = handle_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  if (child.state) child.state->leaf = handle_;
  return handle_;
}

namespace {
SequenceState* StateOf(Task::Handle h) { return h.promise().state; }
}  // namespace

void WaitAwaiter::await_suspend(Task::Handle h) noexcept {
  SequenceState* s = StateOf(h);
  if (!s) return;
  // Frames needed for the clock to reach the target; a tiny tolerance keeps 0.05 s at 3 frames.
  long long frames = static_cast<long long>(std::ceil(static_cast<double>(seconds) * kFramesPerSecond - 1e-4));
  // A wait of 0 computes 0 frames and is raised to 1, so it cannot come due in the frame it was
  // asked in.
  if (frames < 1) frames = 1;
  s->leaf = h;
  s->wake = WakeKind::Frame;
  s->wakeFrame = s->scheduler->frame() + frames;
}

void NextFrameAwaiter::await_suspend(Task::Handle h) noexcept {
  SequenceState* s = StateOf(h);
  if (!s) return;
  s->leaf = h;
  s->wake = WakeKind::Frame;
  s->wakeFrame = s->scheduler->frame() + 1;
}

void UntilAwaiter::await_suspend(Task::Handle h) noexcept {
  SequenceState* s = StateOf(h);
  if (!s) return;
  s->leaf = h;
  s->wake = WakeKind::Until;
  s->wakeFrame = s->scheduler->frame() + 1;
  // The scheduler tests the predicate from the state while this frame is suspended; Resume clears
  // it before the sequence continues.
  s->until = std::move(predicate);
}

void EndOfFrameAwaiter::await_suspend(Task::Handle h) noexcept {
  SequenceState* s = StateOf(h);
  if (!s) return;
  s->leaf = h;
  s->wake = WakeKind::EndOfFrame;
  // Asked during the end-of-frame step itself: the next frame's end.
  s->wakeFrame = s->scheduler->frame() + (s->scheduler->inEndOfFramePass() ? 1 : 0);
}

}  // namespace engine
