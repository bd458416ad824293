// SPDX-License-Identifier: MIT
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {
namespace {

// Frees the coroutine frames (the root owns its nested ones through their Tasks).
void End(SequenceState& s) {
  if (s.root) s.root.destroy();
  s.root = {};
  s.done = true;
}

bool OwnerOrTieDied(const SequenceState& s) { return !s.ownerToken->alive || (s.tiedToken && !s.tiedToken->alive); }

// Ended by its owner: free it now unless it is on the stack, which frees it when it suspends.
void StopOne(SequenceState& s) {
  s.stopped = true;
  if (!s.running && s.root) End(s);
}

}  // namespace

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  // A frame's destructor could start a sequence; those land in the fresh list and go next.
  while (!sequences_.empty()) {
    std::vector<std::unique_ptr<SequenceState>> all;
    all.swap(sequences_);
    for (auto& s : all)
      if (s->root) s->root.destroy();
  }
}

void Scheduler::Start(Component* owner, Task task, const Object* tiedTo) {
  Task::Handle h = task.Release();
  if (!h) return;
  auto state = std::make_unique<SequenceState>();
  state->root = h;
  state->leaf = h;
  state->owner = owner;
  state->scheduler = this;
  state->ownerToken = owner->lifeToken();
  if (tiedTo) state->tiedToken = tiedTo->lifeToken();
  h.promise().state = state.get();
  SequenceState* s = state.get();
  sequences_.push_back(std::move(state));
  Resume(*s);
}

void Scheduler::Resume(SequenceState& s) {
  SequenceState* saved = current_;
  current_ = &s;
  s.running = true;
  s.wake = WakeKind::None;
  s.until = nullptr;
  s.leaf.resume();
  s.running = false;
  current_ = saved;
  if ((s.done || s.stopped) && s.root) End(s);
}

void Scheduler::Stop(const Component* owner) {
  for (auto& s : sequences_)
    if (s->owner == owner && !s->done) StopOne(*s);
}

void Scheduler::Forget(const Component* owner) {
  for (auto& s : sequences_) {
    if (s->owner != owner || s->done) continue;
    StopOne(*s);
    s->owner = nullptr;
  }
}

int Scheduler::Count(const Component* owner) const {
  int n = 0;
  for (const auto& s : sequences_)
    if (s->owner == owner && !s->done && !s->stopped) ++n;
  return n;
}

void Scheduler::ResumeDue(bool endOfFrame) {
  endOfFramePass_ = endOfFrame;
  // Sequences started while resuming are not resumed again in this pass. The list only grows
  // here (ended ones are dropped by RemoveEnded), so the index stays valid; the size check
  // keeps it so even if a scene is loaded from inside a sequence.
  const size_t n = sequences_.size();
  for (size_t i = 0; i < n && i < sequences_.size(); ++i) {
    SequenceState& s = *sequences_[i];
    if (s.done || s.stopped || s.running) continue;
    if (OwnerOrTieDied(s)) {
      End(s);
      continue;
    }
    bool due = false;
    if (endOfFrame) {
      due = s.wake == WakeKind::EndOfFrame && s.wakeFrame <= frame_;
    } else if (s.wake == WakeKind::Frame) {
      due = s.wakeFrame <= frame_;
    } else if (s.wake == WakeKind::Until) {
      due = s.wakeFrame <= frame_ && s.until && s.until();
    }
    if (due) Resume(s);
  }
  endOfFramePass_ = false;
}

void Scheduler::RemoveEnded() {
  for (auto& s : sequences_)
    if (!s->done && !s->running && OwnerOrTieDied(*s)) End(*s);
  std::erase_if(sequences_, [](const std::unique_ptr<SequenceState>& s) { return s->done && !s->running; });
}

}  // namespace engine
