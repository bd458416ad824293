#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

bool Input::GetKeyDown(Key key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }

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
  Event e{EventKind::KeyEvt, {}};
  e.key = key;
  queue_.push_back(e);
}

void Input::QueueWheel(float notches) {
  Event e{EventKind::Wheel, {}};
  e.wheel = notches;
  queue_.push_back(e);
}

void Input::BeginFrame() {
  down_ = up_ = false;
  wheel_ = 0;
  keys_.clear();
  std::erase_if(touches_,
                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;

  // Take events until one would change something already changed this frame.
  bool pointerChanged = false;
  std::vector<int> fingersChanged;
  while (!queue_.empty()) {
    Event e = queue_.front();
    if (e.kind == EventKind::Down || e.kind == EventKind::Up) {
      if (pointerChanged) break;
      pointerChanged = true;
      mouse_ = e.pos;
      if (e.kind == EventKind::Down) {
        down_ = !held_;
        held_ = true;
      } else {
        up_ = held_;
        held_ = false;
      }
    } else if (e.kind == EventKind::Move) {
      mouse_ = e.pos;
    } else if (e.kind == EventKind::TouchEvt) {
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
      bool changed = std::find(fingersChanged.begin(), fingersChanged.end(), e.finger) != fingersChanged.end();
      if (e.phase == TouchPhase::Moved) {
        if (it != touches_.end()) {
          it->position = e.pos;
          if (it->phase == TouchPhase::Stationary) it->phase = TouchPhase::Moved;
        }
      } else {
        if (changed) break;
        fingersChanged.push_back(e.finger);
        if (it == touches_.end()) {
          if (e.phase == TouchPhase::Began) touches_.push_back({e.finger, e.pos, TouchPhase::Began});
        } else {
          it->position = e.pos;
          it->phase = e.phase;
        }
      }
    } else if (e.kind == EventKind::Wheel) {
      wheel_ += e.wheel;
    } else {
      keys_.push_back(e.key);
    }
    queue_.pop_front();
  }
}

}  // namespace engine
