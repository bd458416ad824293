#pragma once
// Pointer, touches and keys as the game reads them during a frame. Backends queue raw events
// at any time; BeginFrame() turns the queue into this frame's state. A press and a release
// that arrive within one frame are spread over two frames, so every press is seen down for
// one frame and up in a later one. Positions are drawable pixels, origin top-left.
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

// Keys the game reads. Up/Down/PageUp/PageDown scroll lists and maps on desktop; F3 toggles
// the frame-rate read-out.
enum class Key { Back, FullScreen, Pause, Up, Down, PageUp, PageDown, F3 };

class Input {
 public:
  // ---- queries (valid during the frame)
  bool GetMouseButtonDown(int button = 0) const { return button == 0 && down_; }
  bool GetMouseButton(int button = 0) const { return button == 0 && held_; }
  bool GetMouseButtonUp(int button = 0) const { return button == 0 && up_; }
  Vec2 mousePosition() const { return mouse_; }
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
  bool GetKeyDown(Key key) const;
  // The phone's back key (Escape on desktop) went down this frame.
  bool BackKeyDown() const { return GetKeyDown(Key::Back); }
  // Mouse-wheel notches turned this frame: positive away from the player (scroll up).
  float mouseWheel() const { return wheel_; }

  // ---- feeding (backends, scripted input)
  void QueuePointerDown(Vec2 pixel);
  void QueuePointerMove(Vec2 pixel);
  void QueuePointerUp(Vec2 pixel);
  void QueueTouch(int fingerId, TouchPhase phase, Vec2 pixel);
  void QueueKey(Key key);
  void QueueWheel(float notches);
  void BeginFrame();

 private:
  enum class EventKind { Down, Move, Up, TouchEvt, KeyEvt, Wheel };
  struct Event {
    EventKind kind;
    Vec2 pos;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Key key = Key::Back;
    float wheel = 0;
  };
  std::deque<Event> queue_;
  bool down_ = false, held_ = false, up_ = false;
  Vec2 mouse_;
  std::vector<Touch> touches_;
  std::vector<Key> keys_;
  float wheel_ = 0;
};

}  // namespace engine
