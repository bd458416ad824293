#include "app/InputScript.h"

#include <sstream>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"

namespace app {
namespace {

constexpr int kPressPatienceFrames = 60 * 60;  // a minute of game time: a level can take that long

engine::Vec2 ToPixels(engine::Vec2 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return world;
  return cam->WorldToScreenPoint({world.x, world.y, 0});
}

}  // namespace

bool InputScript::Parse(const std::string& text, std::string& error, const FireHooks& hooks) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  long long lastFrame = 0;
  while (std::getline(in, raw)) {
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream ls(raw);
    std::string frameText, cmd;
    if (!(ls >> frameText)) continue;  // blank or comment
    auto bad = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    ScriptEvent ev{};
    ev.line = lineNo;
    try {
      size_t used = 0;
      ev.frame = std::stoll(frameText, &used);
      if (used != frameText.size() || ev.frame < 1) return bad("the frame number must be a whole number from 1");
    } catch (...) { return bad("the line must start with a frame number"); }
    if (ev.frame < lastFrame) return bad("frame numbers must not go back");
    lastFrame = ev.frame;
    if (!(ls >> cmd)) return bad("an event is missing after the frame number");
    if (cmd == "down" || cmd == "move" || cmd == "up") {
      if (!(ls >> ev.world.x >> ev.world.y)) return bad(cmd + " needs a world position: x y");
      ev.kind = cmd == "down"   ? ScriptEvent::Kind::Down
                : cmd == "move" ? ScriptEvent::Kind::Move
                                : ScriptEvent::Kind::Up;
    } else if (cmd == "back") {
      ev.kind = ScriptEvent::Kind::Back;
    } else if (cmd == "fire") {
      if (!(ls >> ev.degrees)) return bad("fire needs an angle in degrees");
      ev.kind = ScriptEvent::Kind::Fire;
    } else if (cmd == "press") {
      if (!(ls >> ev.operation)) return bad("press needs the name of an operation, such as PlayGame");
      if (hooks.knownOperation && !hooks.knownOperation(ev.operation))
        return bad("no control of the game performs '" + ev.operation + "'");
      ev.kind = ScriptEvent::Kind::Press;
    } else {
      return bad("unknown event '" + cmd + "' (down, move, up, back, fire, press)");
    }
    std::string extra;
    if (ls >> extra) return bad("unexpected '" + extra + "'");
    events_.push_back(ev);
  }
  return true;
}

bool InputScript::NextEventBlocked(const FireHooks& hooks) const {
  if (finished() || releasePending_) return false;
  const ScriptEvent& ev = events_[next_];
  if (ev.kind == ScriptEvent::Kind::Fire) return !hooks.ready || !hooks.ready();
  if (ev.kind == ScriptEvent::Kind::Press) return !hooks.pressPoint || !hooks.pressPoint(ev.operation);
  return false;
}

void InputScript::Feed(engine::Engine& engine, const FireHooks& hooks) {
  const long long frame = engine.frameCount() + 1;
  engine::Input& input = engine.input();
  if (releasePending_) {
    input.QueuePointerUp(releaseInPixels_ ? releasePixel_ : ToPixels(releaseAt));
    releasePending_ = false;
    return;  // the release has this frame to itself
  }
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const ScriptEvent& ev = events_[next_];
    switch (ev.kind) {
      case ScriptEvent::Kind::Down: input.QueuePointerDown(ToPixels(ev.world)); break;
      case ScriptEvent::Kind::Move: input.QueuePointerMove(ToPixels(ev.world)); break;
      case ScriptEvent::Kind::Up: input.QueuePointerUp(ToPixels(ev.world)); break;
      case ScriptEvent::Kind::Back: input.QueueKey(engine::Key::Back); break;
      case ScriptEvent::Kind::Fire: {
        if (!hooks.ready || !hooks.ready()) return;  // wait, and everything after it waits too
        std::optional<engine::Vec2> p = hooks.aimPoint ? hooks.aimPoint(ev.degrees) : std::nullopt;
        if (!p) {
          engine::Debug::LogWarning("Input script line " + std::to_string(ev.line) +
                                    ": no point of the aiming area lies along " + std::to_string(ev.degrees) +
                                    " degrees; the shot is skipped");
          break;
        }
        input.QueuePointerDown(ToPixels(*p));
        releasePending_ = true;
        releaseInPixels_ = false;
        releaseAt = *p;
        ++next_;
        return;
      }
      case ScriptEvent::Kind::Press: {
        const std::optional<engine::Vec2> at = hooks.pressPoint ? hooks.pressPoint(ev.operation) : std::nullopt;
        const bool still = at && pressSeen_ && *at == *pressSeen_;
        pressSeen_ = at;
        if (!still) {
          // Wait, and everything after it waits too. Say so once when it takes long: the
          // control may never come (a locked level, a screen that is not reached).
          if (++pressWaited_ == kPressPatienceFrames)
            engine::Debug::LogWarning("Input script line " + std::to_string(ev.line) + ": still waiting to press " +
                                      ev.operation);
          return;
        }
        pressSeen_.reset();
        pressWaited_ = 0;
        input.QueuePointerDown(*at);
        releasePending_ = true;
        releaseInPixels_ = true;
        releasePixel_ = *at;
        ++next_;
        return;
      }
    }
    ++next_;
  }
}

}  // namespace app
