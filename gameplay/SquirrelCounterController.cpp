// SPDX-License-Identifier: MIT
#include "gameplay/SquirrelCounterController.h"

#include "engine/core/Engine.h"

engine::Ref<SquirrelCounterController> SquirrelCounterController::instance;

void SquirrelCounterController::Awake() { instance = this; }

void SquirrelCounterController::CreateSquirrelFace(engine::Vec3 pos) {
  if (SquirrelCounterController* counter = instance.get()) counter->CreateSquirrelFaceAt(pos);
}

void SquirrelCounterController::CreateSquirrelFaceAt(engine::Vec3 pos) {
  if (facePrefab) {
    engine::GameObject* token = engine::Instantiate(facePrefab, gameObject());
    // The template ships inactive; if one does not, its flight must still start from pos.
    token->SetActive(false);
    token->SetPosition(pos);
    token->SetActive(true);
  }
  if (littleSquirrelPrefab) {
    // The figure drops from the bubble; its own behaviour starts as it is made.
    const engine::Vec3 at{pos.x, pos.y, littleSquirrelPrefab.position.z};
    engine::Instantiate(littleSquirrelPrefab, at, littleSquirrelPrefab.eulerAngles);
  }
}
