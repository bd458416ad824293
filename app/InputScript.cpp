// SPDX-License-Identifier: MIT
#include "app/InputScript.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "gameplay/AimLimits.h"

namespace app {
namespace {

// Reads a text into a list of events, then plays that list into the engine's input as the frames
// go by. Parse checks a line, compares its frame number with the one before and appends an event;
// Feed walks the list with an index that only moves forward. Fire and Press events ask the game
// through FireHooks where to press. They can hold back themselves and all that follows, and they
// leave a release behind for the next Feed call to queue. Feed therefore belongs once before each
// engine step.
constexpr int kPressPatienceFrames = 60 * 60;  // a minute of game time: a level can take that long

// Compares without regard to case, so "pageup" finds "PageUp". The casts to unsigned char are
// needed because std::tolower is undefined for negative values, which a plain char can hold when
// the script has non-ASCII bytes.
bool SameName(const std::string& a, const char* b) {
  if (a.size() != std::char_traits<char>::length(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// One row of a name table. The code is a plain int so that keys and pad buttons share one row type
// and one Lookup; Feed casts it back to the enum that the event's kind calls for.
struct Name {
  const char* name;
  int code;
};

template <class E>
constexpr Name N(const char* name, E value) {
  return {name, static_cast<int>(value)};
}

// Several names may lead to one key: Enter and Return, Escape and Back. "Back" means something
// else in kPadButtons, where it is the Select button, so the two tables cannot be merged.
constexpr Name kKeys[] = {
    N("Left", engine::Key::Left),    N("Right", engine::Key::Right),   N("Up", engine::Key::Up),
    N("Down", engine::Key::Down),    N("PageUp", engine::Key::PageUp), N("PageDown", engine::Key::PageDown),
    N("A", engine::Key::A),          N("D", engine::Key::D),           N("S", engine::Key::S),
    N("W", engine::Key::W),          N("Space", engine::Key::Space),   N("Enter", engine::Key::Enter),
    N("Return", engine::Key::Enter), N("Tab", engine::Key::Tab),       N("P", engine::Key::P),
    N("M", engine::Key::M),          N("F3", engine::Key::F3),         N("F11", engine::Key::F11),
    N("Shift", engine::Key::Shift),  N("Escape", engine::Key::Back),   N("Back", engine::Key::Back),
};

constexpr Name kPadButtons[] = {
    N("A", engine::PadButton::A),
    N("B", engine::PadButton::B),
    N("X", engine::PadButton::X),
    N("Y", engine::PadButton::Y),
    N("Start", engine::PadButton::Start),
    N("Select", engine::PadButton::Select),
    N("Back", engine::PadButton::Select),
    N("DpadUp", engine::PadButton::DpadUp),
    N("DpadDown", engine::PadButton::DpadDown),
    N("DpadLeft", engine::PadButton::DpadLeft),
    N("DpadRight", engine::PadButton::DpadRight),
    N("LB", engine::PadButton::LeftShoulder),
    N("RB", engine::PadButton::RightShoulder),
};

// Returns the first row that matches and leaves `code` untouched when none does. The array's size
// is deduced, so a table can grow without a count to update.
template <size_t Size>
bool Lookup(const Name (&table)[Size], const std::string& name, int& code) {
  for (const Name& n : table)
    if (SameName(name, n.name)) {
      code = n.code;
      return true;
    }
  return false;
}

// Converts with the main camera as it stands at the moment of the call, so the same world point
// can give another pixel in a later frame. With no main camera the world numbers pass through
// unchanged.
engine::Vec2 ToPixels(engine::Vec2 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return world;
  return cam->WorldToScreenPoint({world.x, world.y, 0});
}

}  // namespace

namespace {
// World positions a script may name: finite and within a generous reach of the view (a few
// world units across); anything else is a slip of the pen.
bool SanePosition(engine::Vec2 p) {
  constexpr float kReach = 1000.f;
  return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kReach && std::fabs(p.y) <= kReach;
}
}  // namespace

// Stops at the first bad line. Events are appended as their lines pass, so after a false return
// those of the earlier lines are still in events_, and a second call on the same object adds to
// what is there.
bool InputScript::Parse(const std::string& text, std::string& error, const FireHooks& hooks) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  long long lastFrame = 0;
  while (std::getline(in, raw)) {
    // Counts blank and comment lines too, so that the number in a message is the one a text editor
    // shows.
    ++lineNo;
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::istringstream ls(raw);
    std::string frameText, cmd;
    if (!(ls >> frameText)) continue;  // blank or comment
    // Always returns false, so that `return bad(...)` both fills `error` and ends the parse.
    auto bad = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    ScriptEvent ev{};
    ev.line = lineNo;
    try {
      // std::stoll stops at the first character it cannot use and reports how many it took. For
      // "12a" `used` is 2 while the text has 3 characters, so the line is refused instead of being
      // read as frame 12. Text with no leading number, or a number too large for long long, throws
      // and lands in the catch.
      size_t used = 0;
      ev.frame = std::stoll(frameText, &used);
      if (used != frameText.size() || ev.frame < 1) return bad("the frame number must be a whole number from 1");
    } catch (...) { return bad("the line must start with a frame number"); }
    // The limit itself is allowed: 60 * 60 * 60 * 24 is 5184000, so that frame passes and 5184001
    // is refused.
    if (ev.frame > kMaxFrame)
      return bad("frame " + frameText + " is past any run (at most " + std::to_string(kMaxFrame) +
                 ", a day of play at 60 frames a second)");
    // Equal numbers are fine and play in file order. Feed stops at the first event that is not yet
    // due, so an earlier frame placed after a later one would play late.
    if (ev.frame < lastFrame) return bad("frame numbers must not go back");
    lastFrame = ev.frame;
    if (!(ls >> cmd)) return bad("an event is missing after the frame number");
    if (cmd == "down" || cmd == "move" || cmd == "up") {
      if (!(ls >> ev.world.x >> ev.world.y)) return bad(cmd + " needs a world position: x y");
      if (!SanePosition(ev.world)) return bad(cmd + " needs a world position within the view");
      ev.kind = cmd == "down"   ? ScriptEvent::Kind::Down
                : cmd == "move" ? ScriptEvent::Kind::Move
                                : ScriptEvent::Kind::Up;
    } else if (cmd == "touch") {
      std::string phase;
      if (!(ls >> phase) || (phase != "down" && phase != "move" && phase != "up"))
        return bad("touch needs down, move or up");
      if (!(ls >> ev.world.x >> ev.world.y)) return bad("touch " + phase + " needs a world position: x y");
      if (!SanePosition(ev.world)) return bad("touch " + phase + " needs a world position within the view");
      ev.kind = phase == "down"   ? ScriptEvent::Kind::TouchDown
                : phase == "move" ? ScriptEvent::Kind::TouchMove
                                  : ScriptEvent::Kind::TouchUp;
    } else if (cmd == "back") {
      ev.kind = ScriptEvent::Kind::Back;
    } else if (cmd == "fire") {
      if (!(ls >> ev.degrees)) return bad("fire needs an angle in degrees");
      // The pointer and the keys aim within the aiming limits only: an angle outside them can
      // never be aimed, and the run would wait on it for ever.
      if (!std::isfinite(ev.degrees) || ev.degrees < AimLimits::kMinDegrees || ev.degrees > AimLimits::kMaxDegrees)
        return bad(fmt::format("fire needs an angle from {} to {} degrees (90 is straight up)", AimLimits::kMinDegrees,
                               AimLimits::kMaxDegrees));
      ev.kind = ScriptEvent::Kind::Fire;
    } else if (cmd == "press" || cmd == "tap") {
      if (!(ls >> ev.operation)) return bad(cmd + " needs the name of an operation, such as PlayGame");
      // Without the hook any operation name is accepted here, and a misspelt one would show only
      // as a press that keeps waiting in Feed.
      if (hooks.knownOperation && !hooks.knownOperation(ev.operation))
        return bad("no control of the game performs '" + ev.operation + "'");
      ev.kind = ScriptEvent::Kind::Press;
      ev.byFinger = cmd == "tap";
    } else if (cmd == "key" || cmd == "pad") {
      std::string name, state;
      const bool key = cmd == "key";
      if (!(ls >> name)) return bad(cmd + (key ? " needs a key name" : " needs a button name or 'stick'"));
      if (!key && name == "stick") {
        if (!(ls >> ev.world.x >> ev.world.y)) return bad("pad stick needs two axis values: x y");
        // Written as a negated "within range" so that a NaN axis, for which each comparison is
        // false, is refused as well.
        if (!(std::fabs(ev.world.x) <= 1.f && std::fabs(ev.world.y) <= 1.f)) return bad("stick axes run from -1 to 1");
        ev.kind = ScriptEvent::Kind::Stick;
      } else {
        if (key ? !Lookup(kKeys, name, ev.code) : !Lookup(kPadButtons, name, ev.code))
          return bad("unknown " + std::string(key ? "key" : "pad button") + " '" + name + "'");
        if (!(ls >> state) || (state != "down" && state != "up")) return bad(cmd + " " + name + " needs down or up");
        ev.pressed = state == "down";
        ev.kind = key ? ScriptEvent::Kind::Key : ScriptEvent::Kind::Pad;
      }
    } else {
      return bad("unknown event '" + cmd + "' (down, move, up, touch, back, fire, press, tap, key, pad)");
    }
    // Each branch has read just the words it needs, so anything left over is an error: "5 back
    // now" fails with "unexpected 'now'".
    std::string extra;
    if (ls >> extra) return bad("unexpected '" + extra + "'");
    events_.push_back(ev);
  }
  return true;
}

// Asks the hooks the same questions as Feed but changes nothing, so it may be called at any time.
// A missing hook counts as blocked, as Feed would wait on it too. A control that is present but
// still moving is not blocked, since it can come to rest.
bool InputScript::NextEventBlocked(const FireHooks& hooks) const {
  // A pending release is work that the next Feed call will do, so the script is not stuck yet. The
  // finished() test also keeps next_ inside the list for the line below.
  if (finished() || releasePending_) return false;
  const ScriptEvent& ev = events_[next_];
  if (ev.kind == ScriptEvent::Kind::Fire) return !hooks.ready || !hooks.ready();
  if (ev.kind == ScriptEvent::Kind::Press) return !hooks.pressPoint || !hooks.pressPoint(ev.operation);
  return false;
}

void InputScript::Feed(engine::Engine& engine, const FireHooks& hooks) {
  // frameCount() is the number of frames already done, so the coming one is one more: at count 0
  // the events of frame 1 play.
  const long long frame = engine.frameCount() + 1;
  engine::Input& input = engine.input();
  if (releasePending_) {
    // A press is released at the very pixel it went down on. A shot is released at its world
    // point, converted anew with the camera of this frame.
    if (releaseByFinger_) input.QueueTouch(kScriptFinger, engine::TouchPhase::Ended, releasePixel_);
    else input.QueuePointerUp(releaseInPixels_ ? releasePixel_ : ToPixels(releaseAt));
    releasePending_ = false;
    return;  // the release has this frame to itself
  }
  // Takes overdue events as well as those of this frame. If a fire at frame 10 has to wait until
  // frame 40, its release goes out in 41, and in 42 the events numbered 11 to 42 play together, up
  // to the next fire or press.
  while (next_ < events_.size() && events_[next_].frame <= frame) {
    const ScriptEvent& ev = events_[next_];
    switch (ev.kind) {
      case ScriptEvent::Kind::Down: input.QueuePointerDown(ToPixels(ev.world)); break;
      case ScriptEvent::Kind::Move: input.QueuePointerMove(ToPixels(ev.world)); break;
      case ScriptEvent::Kind::Up: input.QueuePointerUp(ToPixels(ev.world)); break;
      case ScriptEvent::Kind::TouchDown:
        input.QueueTouch(kScriptFinger, engine::TouchPhase::Began, ToPixels(ev.world));
        break;
      case ScriptEvent::Kind::TouchMove:
        input.QueueTouch(kScriptFinger, engine::TouchPhase::Moved, ToPixels(ev.world));
        break;
      case ScriptEvent::Kind::TouchUp:
        input.QueueTouch(kScriptFinger, engine::TouchPhase::Ended, ToPixels(ev.world));
        break;
      case ScriptEvent::Kind::Back: input.QueueKey(engine::Key::Back); break;
      case ScriptEvent::Kind::Key:
        if (ev.pressed) input.QueueKeyDown(static_cast<engine::Key>(ev.code));
        else input.QueueKeyUp(static_cast<engine::Key>(ev.code));
        break;
      case ScriptEvent::Kind::Pad: input.QueuePadButton(static_cast<engine::PadButton>(ev.code), ev.pressed); break;
      case ScriptEvent::Kind::Stick: input.QueuePadStick(ev.world); break;
      case ScriptEvent::Kind::Fire: {
        // Returning without moving next_ is what makes the event wait: the next call tries it
        // again.
        if (!hooks.ready || !hooks.ready()) return;  // wait, and everything after it waits too
        std::optional<engine::Vec2> p = hooks.aimPoint ? hooks.aimPoint(ev.degrees) : std::nullopt;
        // Waiting would not help an angle that has no point, so the event is dropped. The break
        // leaves only the switch; ++next_ below then moves on, and later events can still play in
        // this frame.
        if (!p) {
          engine::Debug::LogWarning("Input script line " + std::to_string(ev.line) +
                                    ": no point of the aiming area lies along " + std::to_string(ev.degrees) +
                                    " degrees; the shot is skipped");
          break;
        }
        input.QueuePointerDown(ToPixels(*p));
        releasePending_ = true;
        releaseByFinger_ = false;
        releaseInPixels_ = false;
        releaseAt = *p;
        ++next_;
        return;
      }
      case ScriptEvent::Kind::Press: {
        const std::optional<engine::Vec2> at = hooks.pressPoint ? hooks.pressPoint(ev.operation) : std::nullopt;
        // The control must stand at exactly the same point in two calls running, so a press is
        // never made on first sight. Seen at (100, 200), then (100, 210), then (100, 210) again,
        // it is pressed on the third call and released on the fourth.
        const bool still = at && pressSeen_ && *at == *pressSeen_;
        // Stored before the test, also when it is empty: a control that disappears and comes back
        // has to be seen at rest anew.
        pressSeen_ = at;
        if (!still) {
          // Wait, and everything after it waits too. Say so once when it takes long: the
          // control may never come (a locked level, a screen that is not reached).
          if (++pressWaited_ == kPressPatienceFrames)
            engine::Debug::LogWarning("Input script line " + std::to_string(ev.line) + ": still waiting to press " +
                                      ev.operation);
          return;
        }
        // Cleared for the next press. Left in place, an old point could pass for a second sighting
        // of a control in the same spot, and the long-wait warning would come too early.
        pressSeen_.reset();
        pressWaited_ = 0;
        if (ev.byFinger) input.QueueTouch(kScriptFinger, engine::TouchPhase::Began, *at);
        else input.QueuePointerDown(*at);
        releasePending_ = true;
        releaseByFinger_ = ev.byFinger;
        releaseInPixels_ = true;
        releasePixel_ = *at;
        ++next_;
        return;
      }
    }
    // Reached by the events that act at once and by a skipped shot. Fire and Press advance next_
    // themselves, because they return to leave the next frame to the release.
    ++next_;
  }
}

}  // namespace app
