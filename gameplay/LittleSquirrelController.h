// SPDX-License-Identifier: MIT
#pragma once
// One little squirrel figure: as it comes into the scene it drops ("Dropping") in a straight
// line to the ground line at the bottom of the play field over 3 s and lands ("Landing"). In
// endless mode the figures line up in six places; when a seventh arrives the oldest one still
// standing plays "FadeoutAndDie" (which removes it).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class LittleSquirrelController : public engine::Component {
 public:
  // The figures of the current endless game in order of arrival (faded ones too); emptied
  // when an endless game screen is created.
  static std::vector<engine::Ref<LittleSquirrelController>> publicList;

  static constexpr float kGroundY = -2.9f;
  static constexpr float kFirstPlaceX = -1.74f;
  static constexpr float kPlaceSpacing = 0.7f;
  static constexpr int kPlaces = 6;
  static constexpr float kDropTime = 3.f;

  // On creation: "Dropping", then the drop to its place.
  void Awake() override;

  // The drop: a straight line at constant speed taking `duration` seconds; "Landing" plays on
  // the frame after arrival.
  engine::Task moveTo(engine::Vec3 destination, float duration);

 private:
  void Play(const char* state);
};
