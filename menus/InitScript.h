// SPDX-License-Identifier: MIT
#pragma once
// The home screen's companion that offers a way to ask for an interstitial advert.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class InitScript : public engine::Component {
 public:
  // The home screen's InitScript, set when it starts (Awake, so it is there for the first
  // frame's Start steps); none while no home screen is loaded.
  static inline engine::Ref<InitScript> instance;

  void Awake() override;
  // Asks the service facade for an interstitial. The flag is not used.
  void showAds(bool unused);
};
