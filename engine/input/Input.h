// SPDX-License-Identifier: MIT
#pragma once
// Pointer, touches, keys and game pads as the game reads them during a frame. Backends queue
// raw events at any time; BeginFrame() turns the queue into this frame's state. A press and a
// release that arrive within one frame are spread over two frames, so every press is seen
// down for one frame and up in a later one. Positions are drawable pixels, origin top-left.
//
// Swallow() hands the presses held at that moment to nobody: a control that closes a panel
// calls it, so the press (or the release still to come) that closed the panel is never read
// again as an aim or a shot, whatever the device.
#include <array>
#include <deque>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
};

// The keys the game reads. Back is the phone's back key and Escape; Shift is either shift.
// Up/Down/PageUp/PageDown also scroll lists and maps on desktop; F3 toggles the frame-rate
// read-out.
enum class Key {
  Back,
  Left,
  Right,
  Up,
  Down,
  PageUp,
  PageDown,
  A,
  D,
  S,
  W,
  Space,
  Enter,
  Tab,
  P,
  M,
  F3,
  F11,
  Shift,
  Count
};

// A game pad's buttons in the common pad layout (A the lower face button, B the right one).
enum class PadButton {
  A,
  B,
  X,
  Y,
  Start,
  Select,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  LeftShoulder,
  RightShoulder,
  Count
};

class Input {
 public:
  // ---- pointer and touches (valid during the frame)
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && down_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && up_; }
  Vec2 mousePosition() const { return mouse_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }

  // ---- presses of the controls: the mouse button or any finger (a phone has no mouse), each
  // followed on its own by the control it went down on. A press is named by kMousePress or
  // its finger's id.
  static constexpr int kMousePress = -1;
  struct PressState {
    bool held = false;      // still down
    bool released = false;  // let go this frame (a finger the system cancels is not released)
    Vec2 position;
  };
  // The presses that began this frame, the mouse's first, then the fingers' in touch order.
  template <class F>
  void ForEachPressBegun(F&& f) const {
    if (down_) f(kMousePress, mouse_);
    for (const Touch& t : touches_)
      if (t.phase == TouchPhase::Began) f(t.fingerId, t.position);
  }
  bool AnyPressBegun() const;
  // Press `id` now. A finger no longer on the screen (or swallowed) reads neither held nor
  // released.
  PressState GetPressState(int id) const;

  // ---- keys
  bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
  bool GetKey(Key key) const { return keys_[Index(key)].held; }
  // The phone's back key (Escape on desktop) or a pad's B went down this frame.
  bool BackKeyDown() const { return GetKeyDown(Key::Back) || GetPadButtonDown(PadButton::B); }
  // Mouse-wheel notches turned this frame: positive away from the player (scroll up).
  float mouseWheel() const { return wheel_; }

  // ---- game pads (all connected pads read as one)
  bool GetPadButtonDown(PadButton b) const { return pad_[Index(b)].down; }
  bool GetPadButton(PadButton b) const { return pad_[Index(b)].held; }
  bool GetPadButtonUp(PadButton b) const { return pad_[Index(b)].up; }
  // The left stick, each axis -1..1 with y up; zero while swallowed (until it is let go).
  Vec2 padStick() const { return stickSwallowed_ ? Vec2{} : stick_; }
  int padsConnected() const { return pads_; }
  // A pad was plugged in or pulled out this frame.
  bool padConnectedThisFrame() const { return padAdded_; }
  bool padDisconnectedThisFrame() const { return padRemoved_; }

  // ---- feeding (backends, scripted input)
  void QueuePointerDown(Vec2 pixel);
  void QueuePointerMove(Vec2 pixel);
  void QueuePointerUp(Vec2 pixel);
  void QueueTouch(int fingerId, TouchPhase phase, Vec2 pixel);
  // A tap of `key` (a phone's back key): down and up within one frame, never held.
  void QueueKey(Key key);
  void QueueKeyDown(Key key);
  void QueueKeyUp(Key key);
  // The system's repeat of a held key: seen down again this frame (lists scroll on).
  void QueueKeyRepeat(Key key);
  void QueueWheel(float notches);
  void QueuePadButton(PadButton button, bool down);
  // Axis values -1..1, y up.
  void QueuePadStick(Vec2 stick);
  void QueuePadAdded();
  // A pad went away: its buttons are released and its stick centred.
  void QueuePadRemoved();
  void BeginFrame();

  // Everything held now is held by nobody until it is released: this frame's presses and
  // releases are dropped, held buttons read as up, touches on the screen are forgotten until
  // they end, and the stick reads centred until it comes back to rest.
  void Swallow();

 private:
  struct Button {
    bool down = false, held = false, up = false, swallowed = false;
  };
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  static size_t Index(PadButton b) { return static_cast<size_t>(b); }
  static void Press(Button& b, bool down);

  enum class EventKind {
    Down,
    Move,
    Up,
    TouchEvt,
    KeyEvt,
    KeyTap,
    KeyRepeat,
    Wheel,
    PadEvt,
    StickEvt,
    PadAdded,
    PadRemoved
  };
  struct Event {
    EventKind kind;
    Vec2 pos;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    int code = 0;  // the key or pad button
    bool pressed = false;
    float wheel = 0;
  };
  std::deque<Event> queue_;
  bool down_ = false, held_ = false, up_ = false;
  bool pointerSwallowed_ = false;
  Vec2 mouse_;
  float wheel_ = 0;
  std::vector<Touch> touches_;
  std::vector<int> swallowedFingers_;
  std::array<Button, static_cast<size_t>(Key::Count)> keys_{};
  std::array<Button, static_cast<size_t>(PadButton::Count)> pad_{};
  Vec2 stick_;
  bool stickSwallowed_ = false;
  int pads_ = 0;
  bool padAdded_ = false, padRemoved_ = false;
};

}  // namespace engine
