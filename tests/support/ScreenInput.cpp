// SPDX-License-Identifier: MIT
#include "tests/support/ScreenInput.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/UIRect.h"

namespace testing_support {

// Drives a running engine through its input queue and reads back what it logged and played. Click
// steps after each queued event, so the press and the release are handled in separate frames.
// ScreenCentre gives its point in the pixels Click takes, so one can feed the other.
void Click(engine::Engine& engine, engine::Vec2 pixel) {
  engine.input().QueuePointerDown(pixel);
  engine.Step();
  engine.input().QueuePointerUp(pixel);
  engine.Step();
}

engine::Vec2 ScreenCentre(const engine::GameObject& uiObject) {
  // The object must have a UIRect, as the result is used without a null check.
  const engine::Rect r = uiObject.GetComponent<engine::UIRect>()->GetScreenRect();
  return {r.x + r.w / 2, r.y + r.h / 2};
}

std::string Problems(const engine::LogCapture& log) {
  std::string out;
  for (const engine::LogLine& line : log.Lines())
    if (line.level != engine::LogLevel::Message) out += line.text + "\n";
  return out;
}

// Matches the whole clip name, not a prefix; a device that keeps no records gives an empty list.
std::vector<engine::PlayRecord> Plays(engine::Engine& engine, const std::string& clip) {
  std::vector<engine::PlayRecord> out;
  if (const auto* records = engine.audio().device().Records())
    for (const auto& r : *records)
      if (r.clip == clip) out.push_back(r);
  return out;
}

}  // namespace testing_support
