// SPDX-License-Identifier: MIT
#pragma once
// Plays animation clips on its object and children, as named states with triggers.
//
// Setting up (usually in a template's builder):
//   auto* anim = obj.AddComponent<Animator>();
//   anim->AddState("Idle", idleClip);
//   anim->AddState("Touched", touchClip);
//   anim->AddTransition("Idle", "Touch", "Touched");   // trigger "Touch" while in "Idle"
//   anim->AddExitTransition("Touched", "Idle");         // when "Touched" has played out
//   anim->SetDefaultState("Idle");
//
// Time. The animator advances in its Update, by kFrameTime x speed x the state's speed each
// frame, so a disabled animator (or one on an inactive object) is frozen where it is. A
// negative speed plays backwards from the current time. A looping state wraps around; a
// non-looping state plays until its time reaches the end (going backwards: time 0), then
// holds its last pose and stops writing to its targets. Entering a state (Play, SetTime, a
// transition, the default state on enable) poses the targets at once when the animator is
// live, so the first frame drawn after it shows the state's starting key.
//
// Events fire when the time crosses them, in either direction (the first step of a play
// includes its starting time). End events (at or after the clip's length) fire exactly once
// per play when it reaches its end, forwards or backwards; then onStateEnd is called, then an
// exit transition, if any, starts its state.
//
// Triggers stay set until a transition from the current state consumes them (checked at the
// start of each Update). A state entered by a transition, an exit transition or the default
// state starts at time 0 (at its end when the effective speed is negative).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // Multiplies every state's own speed. Negative plays backwards.
  float speed = 1.f;
  // Called with the state's name when a non-looping state reaches its end.
  std::function<void(const std::string& state)> onStateEnd;

  // ---- set-up. Adding a state under an existing name replaces its clip and speed.
  void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float stateSpeed = 1.f);
  void AddTransition(std::string from, std::string trigger, std::string to);
  void AddExitTransition(std::string from, std::string to);
  // The state played whenever the animator is enabled on an active object (when
  // playOnEnable), and the one SetTime works on before anything was played.
  void SetDefaultState(std::string name, bool playOnEnable = true);
  const std::string& defaultState() const { return default_; }
  bool HasState(std::string_view name) const { return Find(name) >= 0; }
  // The clip of a state, or null for an unknown state.
  const AnimationClip* GetClip(std::string_view state) const;
  void SetStateSpeed(std::string_view state, float stateSpeed);
  float GetStateSpeed(std::string_view state) const;

  // ---- playing
  // Switches to `state` at normalizedTime x its clip's length (clamped to the clip, or
  // wrapped for a looping clip). An unknown state logs a warning and changes nothing.
  void Play(std::string_view state, float normalizedTime = 0.f);
  // Stops advancing; the pose stays as it is. Play starts again.
  void Stop();
  void SetTrigger(std::string_view trigger);
  void ResetTrigger(std::string_view trigger);
  bool IsTriggerSet(std::string_view trigger) const;
  // Moves the current state (or the default state, when nothing was played yet) to a time,
  // without firing the events in between; the next step plays on from there.
  void SetTime(float seconds);
  void SetNormalizedTime(float normalizedTime);
  float time() const { return time_; }
  float normalizedTime() const;
  // True while a state is being played: enabled on an active object, not stopped, and for a
  // non-looping state until its time has reached the end (or 0 when going backwards).
  bool IsPlaying() const;
  // Name of the current state; empty when none.
  const std::string& currentState() const;
  const AnimationClip* currentClip() const;
  // Speed at which the current state moves: state speed x animator speed.
  float effectiveSpeed() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct State {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1.f;
  };
  struct Transition {
    std::string from, trigger, to;
  };
  struct Binding {
    Ref<GameObject> object;
    Ref<Component> component;
    void* field = nullptr;
  };

  int Find(std::string_view name) const;
  void Enter(int state, float seconds);
  void EnterFromStart(int state);
  bool TakeTransition();
  void Advance(float delta);
  void Apply(const AnimationClip& clip, float time);
  GameObject* Resolve(Binding& b, const std::string& path);
  // Fires the events met going from `from` to `to` (same direction as the play). Returns
  // false when an event changed the play (Play, SetTime...), so the caller stops.
  bool FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom, bool forward);
  void Finish(const State& state, bool forward);

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::vector<Transition> exits_;  // trigger unused
  std::vector<std::string> triggers_;
  std::string default_;
  bool playOnEnable_ = true;
  bool live_ = false;  // between OnEnable and OnDisable

  int current_ = -1;
  float time_ = 0.f;
  bool playing_ = false;
  bool ended_ = false;
  bool fresh_ = false;                   // next step includes the starting time for events
  unsigned playSerial_ = 0;              // changes whenever the play is restarted or moved
  std::vector<Binding> bindings_;        // parallel to the current clip's tracks
  std::vector<Binding> spriteBindings_;  // parallel to its sprite tracks
};

}  // namespace engine
