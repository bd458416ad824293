// SPDX-License-Identifier: MIT
#pragma once
// Placed on a screen so that loading the screen loads the sound registry asset and lets it
// register itself (the first one registered stays).
#include <memory>

#include "engine/core/Component.h"

class BaseManager;

class ObjectInitialize : public engine::Component {
 public:
  std::shared_ptr<BaseManager> baseManager;  // set up: the registry asset

  void Awake() override;
};
