// SPDX-License-Identifier: MIT
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A swallowed stick is the player's again once it is this close to its rest.
constexpr float kStickRest = 0.25f;

}  // namespace

bool Input::AnyPressBegun() const {
  bool any = false;
  ForEachPressBegun([&](int, Vec2) { any = true; });
  return any;
}

// The mouse answers from its own flags, a finger from the touch list. An id with no touch reads as
// neither held nor released, at the mouse position.
Input::PressState Input::GetPressState(int id) const {
  if (id == kMousePress) return {held_, up_, mouse_};
  for (const Touch& t : touches_) {
    if (t.fingerId != id) continue;
    const bool over = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // A cancelled touch is no longer held but does not count as released, so a press the system
    // takes away does not act like a finished tap.
    return {!over, t.phase == TouchPhase::Ended, t.position};
  }
  return {false, false, mouse_};
}

// The Queue functions only append; the state that callers read changes when BeginFrame takes the
// events out, in the order they came.
void Input::QueuePointerDown(Vec2 pixel) { queue_.push_back({EventKind::Down, pixel}); }
void Input::QueuePointerMove(Vec2 pixel) { queue_.push_back({EventKind::Move, pixel}); }
void Input::QueuePointerUp(Vec2 pixel) { queue_.push_back({EventKind::Up, pixel}); }
void Input::QueueTouch(int fingerId, TouchPhase phase, Vec2 pixel) {
  Event e{EventKind::TouchEvt, pixel};
  e.finger = fingerId;
  e.phase = phase;
  queue_.push_back(e);
}
void Input::QueueKey(Key key) {
  Event e{EventKind::KeyTap, {}};
  e.code = static_cast<int>(key);
  queue_.push_back(e);
}
void Input::QueueKeyDown(Key key) {
  Event e{EventKind::KeyEvt, {}};
  e.code = static_cast<int>(key);
  e.pressed = true;
  queue_.push_back(e);
}
void Input::QueueKeyUp(Key key) {
  Event e{EventKind::KeyEvt, {}};
  e.code = static_cast<int>(key);
  queue_.push_back(e);
}
void Input::QueueKeyRepeat(Key key) {
  Event e{EventKind::KeyRepeat, {}};
  e.code = static_cast<int>(key);
  queue_.push_back(e);
}
void Input::QueueWheel(float notches) {
  Event e{EventKind::Wheel, {}};
  e.wheel = notches;
  queue_.push_back(e);
}
void Input::QueuePadButton(PadButton button, bool down) {
  Event e{EventKind::PadEvt, {}};
  e.code = static_cast<int>(button);
  e.pressed = down;
  queue_.push_back(e);
}
void Input::QueuePadStick(Vec2 stick) { queue_.push_back({EventKind::StickEvt, stick}); }
void Input::QueuePadAdded() { queue_.push_back({EventKind::PadAdded, {}}); }
void Input::QueuePadRemoved() { queue_.push_back({EventKind::PadRemoved, {}}); }

// Turns a press or release into one-frame edges. A second press while held gives no new `down`,
// and a release without a hold gives no `up`.
void Input::Press(Button& b, bool down) {
  if (down) {
    // The swallowed press is still going on, so further presses are ignored until its release
    // clears the flag.
    if (b.swallowed) return;
    b.down = !b.held;
    b.held = true;
  } else if (b.swallowed) {
    b.swallowed = false;  // the release of a swallowed press belongs to nobody either
  } else {
    b.up = b.held;
    b.held = false;
  }
}

// Clears last frame's edges, then applies queued events until one would change the same pointer,
// finger, key or button twice. A click queued as Down and Up together therefore shows `down` this
// frame and `up` the next, instead of being lost between two frames.
void Input::BeginFrame() {
  down_ = up_ = false;
  wheel_ = 0;
  padAdded_ = padRemoved_ = false;
  for (Button& b : keys_) b.down = b.up = false;
  for (Button& b : pad_) b.down = b.up = false;
  // An ended touch stays listed for the frame in which it ended, so it can be seen, and is dropped
  // at the start of the next.
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;

  // Take events until one would change something already changed this frame.
  bool pointerChanged = false;
  std::vector<int> fingersChanged;
  std::vector<int> keysChanged, buttonsChanged;
  // Records the code and returns true the first time it is met this frame; false tells the caller
  // to stop taking events.
  auto once = [](std::vector<int>& changed, int code) {
    if (std::find(changed.begin(), changed.end(), code) != changed.end()) return false;
    changed.push_back(code);
    return true;
  };
  while (!queue_.empty()) {
    Event e = queue_.front();
    if (e.kind == EventKind::Down || e.kind == EventKind::Up) {
      // Leaving the loop keeps this event at the front of the queue. Everything behind it waits as
      // well, even for other devices, which preserves the order of arrival.
      if (pointerChanged) break;
      pointerChanged = true;
      mouse_ = e.pos;
      if (pointerSwallowed_) {
        if (e.kind == EventKind::Up) pointerSwallowed_ = false;
      } else if (e.kind == EventKind::Down) {
        down_ = !held_;
        held_ = true;
      } else {
        up_ = held_;
        held_ = false;
      }
    } else if (e.kind == EventKind::Move) {
      mouse_ = e.pos;
    } else if (e.kind == EventKind::Wheel) {
      wheel_ += e.wheel;
    } else if (e.kind == EventKind::TouchEvt) {
      auto swallowed = std::find(swallowedFingers_.begin(), swallowedFingers_.end(), e.finger);
      if (swallowed != swallowedFingers_.end()) {
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) swallowedFingers_.erase(swallowed);
        // `continue` skips the pop at the end of the loop, so the event has to be removed here or
        // it would be read forever.
        queue_.pop_front();
        continue;
      }
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
      bool changed = std::find(fingersChanged.begin(), fingersChanged.end(), e.finger) != fingersChanged.end();
      if (e.phase == TouchPhase::Moved) {
        if (it != touches_.end()) {
          it->position = e.pos;
          // A touch that began this frame keeps Began even if it also moved; only its position is
          // updated.
          if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
        }
      } else {
        if (changed) break;
        fingersChanged.push_back(e.finger);
        if (it == touches_.end()) {
          // Only Began creates a touch; an end for an unknown finger is dropped.
          if (e.phase == TouchPhase::Began) touches_.push_back({e.finger, e.pos, TouchPhase::Began});
        } else {
          it->position = e.pos;
          it->phase = e.phase;
        }
      }
    } else if (e.kind == EventKind::KeyEvt) {
      if (!once(keysChanged, e.code)) break;
      Press(keys_[static_cast<size_t>(e.code)], e.pressed);
    } else if (e.kind == EventKind::KeyRepeat) {
      if (!once(keysChanged, e.code)) break;
      Button& b = keys_[static_cast<size_t>(e.code)];
      // A repeat gives another `down` with no `up` between. A swallowed key is not held, so its
      // repeats do nothing.
      if (b.held) b.down = true;
    } else if (e.kind == EventKind::KeyTap) {
      if (!once(keysChanged, e.code)) break;
      Button& b = keys_[static_cast<size_t>(e.code)];
      // A tap shows both edges in one frame and leaves `held` false, so no release has to follow.
      if (!b.held && !b.swallowed) b.down = b.up = true;
    } else if (e.kind == EventKind::PadEvt) {
      if (!once(buttonsChanged, e.code)) break;
      Press(pad_[static_cast<size_t>(e.code)], e.pressed);
    } else if (e.kind == EventKind::StickEvt) {
      // The axes are clamped separately, so a full diagonal may be longer than 1. Of several stick
      // events in a frame, the last one counts.
      stick_ = {std::clamp(e.pos.x, -1.f, 1.f), std::clamp(e.pos.y, -1.f, 1.f)};
      if (stickSwallowed_ && std::hypot(stick_.x, stick_.y) < kStickRest) stickSwallowed_ = false;
    } else if (e.kind == EventKind::PadAdded) {
      ++pads_;
      padAdded_ = true;
    } else {
      pads_ = std::max(0, pads_ - 1);
      padRemoved_ = true;
      // What the pad held is let go: a button seen up, the stick at rest. (With two pads
      // the other pad's held buttons come back with its next press.)
      for (Button& b : pad_) {
        // Keeps an `up` already set this frame by a release that was queued just before the
        // removal.
        b.up = b.up || b.held;
        b.held = b.swallowed = false;
      }
      stick_ = {};
      stickSwallowed_ = false;
    }
    queue_.pop_front();
  }
}

// Drops all current input without reporting any release. What is still held is marked swallowed,
// so the rest of that press stays hidden until it is let go; the marks must be taken before the
// held flags are cleared.
void Input::Swallow() {
  if (held_) pointerSwallowed_ = true;
  down_ = held_ = up_ = false;
  // Finished touches are left out: no later end event would remove their id, and the next touch
  // using it would be swallowed by mistake.
  for (const Touch& t : touches_)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) swallowedFingers_.push_back(t.fingerId);
  touches_.clear();
  auto swallow = [](Button& b) {
    if (b.held) b.swallowed = true;
    b.down = b.held = b.up = false;
  };
  for (Button& b : keys_) swallow(b);
  for (Button& b : pad_) swallow(b);
  // A stick already near rest needs no mark: (0.2, 0.1) has length 0.22, below kStickRest, while
  // (0.2, 0.2) has 0.28 and is swallowed.
  if (std::hypot(stick_.x, stick_.y) >= kStickRest) stickSwallowed_ = true;
}

}  // namespace engine
