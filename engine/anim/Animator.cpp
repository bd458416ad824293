// SPDX-License-Identifier: MIT
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationTargets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

// Summed frame steps drift by far less than this; a play this close to its end has ended.
constexpr float kEndSlack = 1e-4f;
// A looping clip crosses at most this many wraps with events in one step.
constexpr int kMaxWrapsPerStep = 64;

// The slack makes near-end events end events too: with length 1, an event at 0.99995 counts. With
// length 0, every event from time 0 on does.
bool IsEndEvent(const AnimationEvent& e, float length) { return e.time >= length - kEndSlack; }

// currentState() returns a reference, so the empty name needs an object that outlives the call.
const std::string kNoState;

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// The index stays valid for as long as the animator lives, since states are appended or replaced
// in place and never removed. current_ relies on this.
int Animator::Find(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- set-up

void Animator::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float stateSpeed) {
  if (!clip) {
    Debug::LogError("Animator: state '" + name + "' was given no clip");
    return;
  }
  int i = Find(name);
  if (i < 0) {
    states_.push_back({std::move(name), std::move(clip), stateSpeed});
    return;
  }
  states_[static_cast<size_t>(i)].clip = std::move(clip);
  states_[static_cast<size_t>(i)].speed = stateSpeed;
  // Apply rebuilds bindings when the number of tracks differs, so a new clip with the same number
  // would inherit targets and field pointers of the old one. Clearing forces a fresh lookup. Time
  // and play state carry on.
  if (i == current_) {
    bindings_.clear();
    spriteBindings_.clear();
  }
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
  transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

void Animator::AddExitTransition(std::string from, std::string to) {
  exits_.push_back({std::move(from), {}, std::move(to)});
}

void Animator::SetDefaultState(std::string name, bool playOnEnable) {
  default_ = std::move(name);
  playOnEnable_ = playOnEnable;
  int i = Find(default_);
  // A state already entered is not interrupted, and a name not added yet is just remembered:
  // OnEnable and SetTime look it up again later.
  if (current_ >= 0 || i < 0) return;
  if (playOnEnable && live_) {
    EnterFromStart(i);
    playing_ = true;
  } else {
    // Selects the state at time 0 without setting playing_, so Update does not advance it until
    // something starts the play.
    Enter(i, 0.f);
  }
}

const AnimationClip* Animator::GetClip(std::string_view state) const {
  int i = Find(state);
  return i < 0 ? nullptr : states_[static_cast<size_t>(i)].clip.get();
}

void Animator::SetStateSpeed(std::string_view state, float stateSpeed) {
  int i = Find(state);
  if (i >= 0) states_[static_cast<size_t>(i)].speed = stateSpeed;
}

float Animator::GetStateSpeed(std::string_view state) const {
  int i = Find(state);
  return i < 0 ? 0.f : states_[static_cast<size_t>(i)].speed;
}

// ---------------------------------------------------------------- playing

void Animator::Enter(int state, float seconds) {
  // Re-entering the same state keeps its bindings, which still match the clip's tracks.
  if (state != current_) {
    current_ = state;
    bindings_.clear();
    spriteBindings_.clear();
  }
  const AnimationClip& clip = *states_[static_cast<size_t>(state)].clip;
  float length = std::max(clip.length, 0.f);
  if (clip.loop && length > 0.f) {
    // fmod keeps the sign of its input, hence the correction: with length 2, 5 becomes 1, while
    // -0.5 stays -0.5 and is then lifted to 1.5.
    seconds = std::fmod(seconds, length);
    if (seconds < 0.f) seconds += length;
  } else {
    seconds = std::clamp(seconds, 0.f, length);
  }
  time_ = seconds;
  ended_ = false;
  fresh_ = true;
  // Counts even when the same state is re-entered, which is how FireEvents and Finish notice that
  // a callback moved the play.
  ++playSerial_;
  // Pose at once: an object shown after this frame's Update (from a sequence, or by a
  // component that runs later) would otherwise be drawn once in its resting pose before
  // the clip's first key.
  if (live_) Apply(clip, time_);
}

void Animator::EnterFromStart(int state) {
  const State& s = states_[static_cast<size_t>(state)];
  // The sign of the product decides, so two negative speeds play forwards and start at 0. For a
  // looping clip Enter wraps the length to 0, the same point of the loop.
  Enter(state, s.speed * speed < 0.f ? s.clip->length : 0.f);
}

void Animator::Play(std::string_view state, float normalizedTime) {
  int i = Find(state);
  if (i < 0) {
    Debug::LogWarning("Animator on '" + gameObject()->name + "': no state named '" + std::string(state) + "'");
    return;
  }
  Enter(i, normalizedTime * states_[static_cast<size_t>(i)].clip->length);
  playing_ = true;
}

void Animator::Stop() { playing_ = false; }

void Animator::SetTrigger(std::string_view trigger) {
  // A trigger is held at most once, so setting it twice before an Update still allows one
  // transition.
  if (!IsTriggerSet(trigger)) triggers_.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
  std::erase_if(triggers_, [&](const std::string& t) { return t == trigger; });
}

bool Animator::IsTriggerSet(std::string_view trigger) const {
  return std::find(triggers_.begin(), triggers_.end(), trigger) != triggers_.end();
}

void Animator::SetTime(float seconds) {
  int i = current_ >= 0 ? current_ : Find(default_);
  if (i < 0) return;
  // playing_ is left alone, so a stopped animator is posed at the new time and stays stopped. An
  // ended play may advance again, because Enter clears ended_.
  Enter(i, seconds);
}

void Animator::SetNormalizedTime(float normalizedTime) {
  int i = current_ >= 0 ? current_ : Find(default_);
  if (i < 0) return;
  Enter(i, normalizedTime * states_[static_cast<size_t>(i)].clip->length);
}

float Animator::normalizedTime() const {
  const AnimationClip* clip = currentClip();
  return clip && clip->length > 0.f ? time_ / clip->length : 0.f;
}

bool Animator::IsPlaying() const {
  if (current_ < 0 || !playing_ || !isActiveAndEnabled()) return false;
  return states_[static_cast<size_t>(current_)].clip->loop || !ended_;
}

const std::string& Animator::currentState() const {
  return current_ < 0 ? kNoState : states_[static_cast<size_t>(current_)].name;
}

const AnimationClip* Animator::currentClip() const {
  return current_ < 0 ? nullptr : states_[static_cast<size_t>(current_)].clip.get();
}

float Animator::effectiveSpeed() const {
  return current_ < 0 ? speed : states_[static_cast<size_t>(current_)].speed * speed;
}

// ---------------------------------------------------------------- frame

void Animator::OnEnable() {
  // Must come before EnterFromStart, because Enter poses the targets only when live_ is set.
  live_ = true;
  // Without play-on-enable, playing_ keeps its value from before the disable, so an interrupted
  // play resumes from time_.
  if (!playOnEnable_ || default_.empty()) return;
  int i = Find(default_);
  if (i < 0) return;
  EnterFromStart(i);
  playing_ = true;
}

void Animator::OnDisable() { live_ = false; }

void Animator::Update() {
  if (current_ < 0) return;
  // Runs even when stopped, so a trigger can start a stopped animator. At most one transition is
  // taken per Update, and the new state advances in the same frame at its own speed.
  TakeTransition();
  if (!playing_) return;
  Advance(kFrameTime * effectiveSpeed());
}

bool Animator::TakeTransition() {
  const std::string& name = states_[static_cast<size_t>(current_)].name;
  for (const Transition& t : transitions_) {
    // Transitions are tried in the order they were added, and the first match wins.
    if (t.from != name || !IsTriggerSet(t.trigger)) continue;
    int to = Find(t.to);
    // An unknown target leaves the trigger set, so a later transition, or a later Update once the
    // state exists, can still use it.
    if (to < 0) continue;
    ResetTrigger(t.trigger);
    EnterFromStart(to);
    playing_ = true;
    return true;
  }
  return false;
}

void Animator::Advance(float delta) {
  // Hold the clip: an event may replace this state's clip while it runs.
  std::shared_ptr<const AnimationClip> held = states_[static_cast<size_t>(current_)].clip;
  const AnimationClip& clip = *held;
  const float length = std::max(clip.length, 0.f);
  if (delta == 0.f) {
    // At zero speed the pose is still written each frame, but fresh_ stays set, so events at the
    // starting time wait for the first step that moves.
    if (!ended_) Apply(clip, time_);
    return;
  }
  const bool forward = delta > 0.f;
  if (ended_) {
    // Ended plays stay put, unless the speed has turned back into the clip.
    bool back = forward ? time_ < length - kEndSlack : time_ > kEndSlack;
    if (!back) return;
    ended_ = false;
  }
  // Read and cleared before any event runs: an event that calls Play sets fresh_ again for the new
  // play, and clearing it later would lose that.
  const bool include = fresh_;
  fresh_ = false;
  const float from = time_;

  if (clip.loop && length > 0.f) {
    // Walk the wraps first, so the pose lands at the final time before any event runs.
    float to = from + delta;
    int wraps = 0;
    // With length 1, going from 0.9 by 0.3 gives 1.2, one wrap and a final time of 0.2. The events
    // are then fired in two laps, 0.9 to 1 and 0 to 0.2. Landing exactly on the length counts as a
    // wrap to 0.
    while (forward ? to >= length : to < 0.f) {
      to += forward ? -length : length;
      ++wraps;
    }
    time_ = to;
    Apply(clip, to);
    float a = from;
    bool inc = include;
    // The cap limits event laps alone; time_ already includes all the wraps.
    for (int w = 0; w < std::min(wraps, kMaxWrapsPerStep); ++w) {
      // False means an event restarted or moved the play, so the remaining laps belong to a play
      // that is over.
      if (!FireEvents(clip, a, forward ? length : 0.f, inc, forward)) return;
      a = forward ? 0.f : length;
      inc = forward;  // time 0 starts each forward lap; `length` is 0 again going backwards
    }
    FireEvents(clip, a, to, inc, forward);
    return;
  }

  float to = from + delta;
  bool reached = forward ? to >= length - kEndSlack : to <= kEndSlack;
  // Snapping to the exact end lets the last key be shown and end events, placed exactly there by
  // FireEvents, be met: with length 1, a step to 0.99995 becomes 1.
  if (reached) to = forward ? length : 0.f;
  time_ = to;
  Apply(clip, to);
  if (!FireEvents(clip, from, to, include, forward)) return;
  // FireEvents returned true, so no event entered a state and current_ is still the one that
  // ended. The state is looked up afresh because an event may have grown states_.
  if (reached) Finish(states_[static_cast<size_t>(current_)], forward);
}

void Animator::Finish(const State& state, bool) {
  // Set before the callback, so IsPlaying() is already false there for a non-looping state.
  ended_ = true;
  const std::string name = state.name;  // the callback may add states
  const unsigned serial = playSerial_;
  if (onStateEnd) onStateEnd(name);
  // A callback that started or moved a play takes precedence over the exit transition.
  if (serial != playSerial_) return;
  for (const Transition& e : exits_) {
    if (e.from != name) continue;
    int to = Find(e.to);
    if (to < 0) continue;
    EnterFromStart(to);
    playing_ = true;
    return;
  }
}

bool Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom, bool forward) {
  if (clip.events.empty()) return true;
  const float length = std::max(clip.length, 0.f);
  struct Hit {
    float time;
    const AnimationEvent* event;
  };
  std::vector<Hit> hits;
  for (const AnimationEvent& e : clip.events) {
    // End events are moved to whichever end the play runs towards: with length 1 and playing
    // backwards, an event at 1 is met at time 0.
    float t = IsEndEvent(e, length) ? (forward ? length : 0.f) : e.time;
    // The start is normally excluded and the end included, so neighbouring steps share no event:
    // 0.2 to 0.4 fires an event at 0.4, and the step from 0.4 does not repeat it.
    bool in = forward ? ((t > from || (includeFrom && t == from)) && t <= to)
                      : ((t < from || (includeFrom && t == from)) && t >= to);
    if (in) hits.push_back({t, &e});
  }
  if (hits.empty()) return true;
  // Stable, so events at the same time fire in the order the clip lists them, in both directions.
  std::stable_sort(hits.begin(), hits.end(),
                   [forward](const Hit& a, const Hit& b) { return forward ? a.time < b.time : a.time > b.time; });
  const unsigned serial = playSerial_;
  GameObject& self = *gameObject();
  for (const Hit& h : hits) {
    if (h.event->function) h.event->function(self);
    // Checked after each event, so the later hits of an abandoned play are dropped.
    if (serial != playSerial_) return false;
  }
  return true;
}

GameObject* Animator::Resolve(Binding& b, const std::string& path) {
  GameObject* o = b.object.get();
  // The path is searched again only when the cached object is gone or being destroyed. While
  // nothing is found, each Apply retries, so a child added later is picked up.
  if (o && !o->isDestroying()) return o;
  GameObject* self = gameObject();
  GameObject* found = path.empty() ? self : self->Find(path);
  if (found != o) {
    b.object = found;
    // The field pointer leads into a component of the previous object, so both must be dropped
    // together with it.
    b.component = nullptr;
    b.field = nullptr;
  }
  return found;
}

void Animator::Apply(const AnimationClip& clip, float time) {
  if (bindings_.size() != clip.tracks.size()) bindings_.assign(clip.tracks.size(), {});
  for (size_t i = 0; i < clip.tracks.size(); ++i) {
    const PropertyTrack& track = clip.tracks[i];
    Binding& b = bindings_[i];
    GameObject* target = Resolve(b, track.path);
    if (!target) continue;
    const float v = track.curve.Evaluate(time);
    switch (track.property) {
      case AnimProperty::PositionX: target->localPosition.x = v; break;
      case AnimProperty::PositionY: target->localPosition.y = v; break;
      case AnimProperty::ScaleX: target->localScale.x = v; break;
      case AnimProperty::ScaleY: target->localScale.y = v; break;
      case AnimProperty::Scale: target->localScale.x = target->localScale.y = v; break;
      case AnimProperty::RotationZ: target->localEulerAngles.z = v; break;
      case AnimProperty::ColorR:
      case AnimProperty::ColorG:
      case AnimProperty::ColorB:
      case AnimProperty::Alpha: {
        // The lookup is done once and cached, and repeated when the component is gone. A target
        // without a suitable component is asked again on each Apply and otherwise skipped.
        if (!b.component) {
          auto slot = animtargets::FindColor(*target);
          b.component = slot.owner;
          b.field = slot.field;
        }
        if (!b.component) break;
        // The untyped pointer is known to be a Color because the track's property chose FindColor,
        // and bindings are cleared when the clip changes.
        Color& c = *static_cast<Color*>(b.field);
        // Each track writes one channel, so an alpha track leaves the red, green and blue set by
        // others or by game code.
        if (track.property == AnimProperty::ColorR) c.r = v;
        else if (track.property == AnimProperty::ColorG) c.g = v;
        else if (track.property == AnimProperty::ColorB) c.b = v;
        else c.a = v;
        break;
      }
      case AnimProperty::Volume: {
        if (!b.component) {
          auto slot = animtargets::FindVolume(*target);
          b.component = slot.owner;
          b.field = slot.field;
        }
        if (b.component) *static_cast<float*>(b.field) = v;
        break;
      }
      // The curve is read as a switch at 0.5: a linear curve from 0 to 1 turns the object on
      // halfway.
      case AnimProperty::Active: target->SetActive(v >= 0.5f); break;
    }
  }
  if (spriteBindings_.size() != clip.spriteTracks.size()) spriteBindings_.assign(clip.spriteTracks.size(), {});
  for (size_t i = 0; i < clip.spriteTracks.size(); ++i) {
    const SpriteTrack& track = clip.spriteTracks[i];
    Binding& b = spriteBindings_[i];
    GameObject* target = Resolve(b, track.path);
    if (!target) continue;
    if (!b.component) {
      auto slot = animtargets::FindSprite(*target);
      b.component = slot.owner;
      b.field = slot.field;
    }
    if (!b.component) continue;
    Sprite& shown = *static_cast<Sprite*>(b.field);
    const Sprite& wanted = track.Evaluate(time);
    // Assigns just when the sprite differs, so an image held over many frames costs a comparison
    // each time.
    if (!(shown == wanted)) shown = wanted;
  }
}

}  // namespace engine
