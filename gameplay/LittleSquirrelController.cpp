// SPDX-License-Identifier: MIT
#include "gameplay/LittleSquirrelController.h"

#include <algorithm>

#include "data/GlobalData.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

// Drops a figure to the ground line and, in endless mode, works out its place and which older
// figure to fade from a list shared by the figures. Awake plays "Dropping" and starts moveTo,
// which moves the figure frame by frame and ends with "Landing". Nothing here takes entries off
// the list, so its length counts arrivals and an index stays tied to a place.
std::vector<engine::Ref<LittleSquirrelController>> LittleSquirrelController::publicList;

namespace {
constexpr float kArrivedDistance = 0.05f;
constexpr float kPuzzleSpread = 2.f;  // puzzle figures land anywhere in [-2, 2]
}  // namespace

void LittleSquirrelController::Play(const char* state) {
  if (auto* anim = gameObject()->GetComponentInChildren<engine::Animator>(true)) {
    anim->SetEnabled(true);
    anim->Play(state);
  }
}

void LittleSquirrelController::Awake() {
  Play("Dropping");
  const float z = gameObject()->position().z;
  if (GlobalData::gameMode == GlobalData::ENDLESS_MODE) {
    const int n = static_cast<int>(publicList.size());
    // The figure six arrivals back stands in the place this one is about to take: with n = 7,
    // index 1 fades and k below is 1. The reference may already be empty.
    if (n >= kPlaces) {
      if (LittleSquirrelController* oldest = publicList[static_cast<size_t>(n - kPlaces)].get())
        oldest->Play("FadeoutAndDie");
    }
    // Places run from x = -1.74 (k = 0) to 1.76 (k = 5), then start again at the left.
    const int k = n % kPlaces;
    StartSequence(moveTo({kFirstPlaceX + kPlaceSpacing * static_cast<float>(k), kGroundY, z}, kDropTime));
    publicList.push_back(this);
  } else {
    const float x = engine::RandomRange::Float(-kPuzzleSpread, kPuzzleSpread);
    StartSequence(moveTo({x, kGroundY, z}, kDropTime));
  }
}

engine::Task LittleSquirrelController::moveTo(engine::Vec3 destination, float duration) {
  engine::GameObject* self = gameObject();
  float t = 0;
  const engine::Vec3 start = self->position();
  // Tested before each step, so a figure that starts within 0.05 of its place lands at once.
  while (engine::Vec3::Distance(self->position(), destination) >= kArrivedDistance) {
    t += engine::Time::deltaTime();
    const float f = duration > 0 ? std::clamp(t / duration, 0.f, 1.f) : 1.f;
    self->SetPosition(start + (destination - start) * f);
    co_await engine::NextFrame();
  }
  self->SetPosition(destination);
  Play("Landing");
}
