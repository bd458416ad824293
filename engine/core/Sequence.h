// SPDX-License-Identifier: MIT
#pragma once
// Timed sequences: C++20 coroutines run by a Component on the game clock.
//
//   Task Fader::FadeOut(float seconds) {         // parameters by value, never by reference
//     while (alpha > 0) { alpha -= 0.1f; co_await NextFrame(); }
//     co_await Wait(0.5f);                        // 0.5 s of frame time, at least one frame
//     co_await OtherSequence();                   // runs a nested sequence to its end
//   }
//   StartSequence(FadeOut(1));                    // runs at once up to the first co_await
//
// Rules: a sequence resumes only between frames' Update steps (Wait/NextFrame/WaitUntil) or at
// the end of a frame (EndOfFrame). StopAllSequences() on the owner ends them; destroying the
// owner ends them too. A member-function sequence may only touch `this` and objects it holds
// through Ref<T>. Do not write lambda coroutines with captures (the closure dies first).
#include "engine/core/Coroutine.h"
#include <functional>
#include <memory>

namespace engine {

class Component;
class Scheduler;
struct SequenceState;

class [[nodiscard]] Task {
 public:
  struct promise_type {
    SequenceState* state = nullptr;
    coro::handle<> continuation;

    Task get_return_object() { return Task(coro::handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::handle<> await_suspend(coro::handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = coro::handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Task& operator=(Task&& o) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  // Awaiting a Task runs it inside the awaiting sequence, to its end.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  coro::handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

enum class WakeKind { None, Frame, Until, EndOfFrame };

// Book-keeping of one running sequence; owned by the engine's scheduler.
struct SequenceState {
  Task::Handle root;
  coro::handle<> leaf;  // innermost suspended frame
  Component* owner = nullptr;
  Scheduler* scheduler = nullptr;  // the one running it; its clock times the waits
  std::shared_ptr<struct LifeToken> ownerToken;
  std::shared_ptr<struct LifeToken> tiedToken;  // optional: stop when this dies too
  WakeKind wake = WakeKind::None;
  long long wakeFrame = 0;
  std::function<bool()> until;
  bool done = false;
  bool stopped = false;
  bool running = false;
};

struct WaitAwaiter {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() const noexcept {}
};
struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() const noexcept {}
};
struct UntilAwaiter {
  std::function<bool()> predicate;
  bool await_ready() const { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() const noexcept {}
};
struct EndOfFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Seconds of frame time; resumes on the first frame whose clock has reached the target, and
// never in the frame it was asked in (a wait of 0 still yields one frame).
inline WaitAwaiter Wait(float seconds) { return {seconds}; }
inline NextFrameAwaiter NextFrame() { return {}; }
// Tested once per frame from the next frame on.
inline UntilAwaiter WaitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }
// After this frame's physics step, before destruction and rendering.
inline EndOfFrameAwaiter EndOfFrame() { return {}; }

}  // namespace engine
