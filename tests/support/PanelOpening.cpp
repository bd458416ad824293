// SPDX-License-Identifier: MIT
#include "tests/support/PanelOpening.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"

namespace testing_support {
namespace {

constexpr int kWidth = 270;  // half size: the comparison needs shapes, not detail
constexpr int kHeight = 480;

// Pixels that differ by more than a faint shade in any channel.
int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int n = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    for (int shift = 0; shift <= 16; shift += 8) {
      int d = static_cast<int>((a[i] >> shift) & 0xff) - static_cast<int>((b[i] >> shift) & 0xff);
      if (std::abs(d) > 12) {
        ++n;
        break;
      }
    }
  }
  return n;
}

}  // namespace

::testing::AssertionResult OpensOnItsFirstKey(engine::Engine& engine, engine::GameObject& panel,
                                              const std::string& state, const std::function<void()>& show,
                                              int maxFrames) {
  // The panel's own animator, or the first under it that plays the state (a dialog may
  // animate its window rather than its dimmed backdrop).
  std::vector<engine::Animator*> animators;
  panel.GetComponentsInChildren(animators, true);
  engine::Animator* anim = nullptr;
  for (engine::Animator* a : animators)
    if (a->HasState(state)) {
      anim = a;
      break;
    }
  if (!anim) return ::testing::AssertionFailure() << panel.name << " has no animator state " << state;
  if (panel.activeInHierarchy()) return ::testing::AssertionFailure() << panel.name << " is already shown";
  show();
  int frames = 0;
  while (!panel.activeInHierarchy() && frames < maxFrames) {
    engine.Step();
    ++frames;
  }
  if (!panel.activeInHierarchy())
    return ::testing::AssertionFailure() << panel.name << " was not shown within " << maxFrames << " frames";
  if (anim->currentState() != state)
    return ::testing::AssertionFailure() << panel.name << " opened in state '" << anim->currentState() << "'";

  std::vector<uint32_t> first, start, rest;
  engine::RenderSystem& render = engine.render();
  const float time = anim->time();
  const float speed = anim->speed;
  // Posed by a still step of the animator itself, so the references do not depend on how a
  // state is entered.
  auto pose = [&](float normalizedTime) {
    anim->SetNormalizedTime(normalizedTime);
    anim->speed = 0.f;
    anim->Update();
    anim->speed = speed;
  };
  bool drawn = render.RenderOffscreen(kWidth, kHeight, first);
  pose(0.f);
  drawn = drawn && render.RenderOffscreen(kWidth, kHeight, start);
  pose(1.f);
  drawn = drawn && render.RenderOffscreen(kWidth, kHeight, rest);
  anim->SetTime(time);
  if (!drawn) return ::testing::AssertionFailure() << "the frames could not be rendered";

  const int fromStart = Differing(first, start);
  const int fromRest = Differing(first, rest);
  const int total = kWidth * kHeight;
  // One frame of play may move the edges a little; the resting pose is far from the first key.
  if (Differing(start, rest) < total / 50)
    return ::testing::AssertionFailure() << panel.name << "'s state " << state << " hardly changes the picture";
  if (fromStart * 4 > fromRest || fromStart > total / 25)
    return ::testing::AssertionFailure() << panel.name << "'s first frame differs from the first key in " << fromStart
                                         << " pixels and from the resting pose in " << fromRest << " (of " << total
                                         << ")";
  return ::testing::AssertionSuccess() << fromStart << " / " << fromRest;
}

}  // namespace testing_support
