// SPDX-License-Identifier: MIT
#pragma once
// The squirrel counter's effects spawner: sends a squirrel face token from a freed squirrel's
// bubble to the counter's icon, and brings the little squirrel figure onto the ground line.
// One on the game screen, on the squirrel counter.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class SquirrelCounterController : public engine::Component {
 public:
  // Set up: the face token (inactive in the template; carries a SquirrelFaceController).
  engine::Prefab facePrefab;
  // Set up: the little squirrel figure (carries a LittleSquirrelController), brought into the
  // scene at the freed squirrel's bubble; none brings no figure.
  engine::Prefab littleSquirrelPrefab;

  // The counter of the current screen; none once that counter is gone.
  static engine::Ref<SquirrelCounterController> instance;

  void Awake() override;  // on creation: becomes the instance

  // From the burst and fall of a ring-squirrel bubble, with its world position. Nothing
  // happens without a counter on the screen.
  static void CreateSquirrelFace(engine::Vec3 pos);
  void CreateSquirrelFaceAt(engine::Vec3 pos);
};
