// SPDX-License-Identifier: MIT
#include "content/FireworkSound.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "content/Effects.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"

namespace content::effects {
namespace {

struct Show {
  const engine::Engine* engine = nullptr;
  long long start = 0;     // frame of the show's first request
  long long last = -1000;  // frame of the latest request
  int requests = 0;
  int played = 0;
  std::vector<long long> ends;  // frames at which the voices still sounding end
};

// Out of how many fireworks one is heard, by seconds into the show.
int OneIn(float seconds) {
  if (seconds < 3.f) return 1;
  if (seconds < 6.f) return 2;
  if (seconds < 10.f) return 4;
  return 10;
}

}  // namespace

void PlayFireworkSound() {
  static Show show;
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  const long long now = e->frameCount();
  if (show.engine != e || now < show.last || now - show.last >= 60) show = Show{e, now};
  show.last = now;
  const int n = show.requests++;
  std::erase_if(show.ends, [now](long long end) { return end <= now; });
  if (n % OneIn(static_cast<float>(now - show.start) / 60.f) != 0) return;
  if (static_cast<int>(show.ends.size()) >= kFireworkVoices) return;

  static constexpr std::array<const char*, 3> kRecipes = {"sfxFirework", "sfxFirework2", "sfxFirework3"};
  static constexpr std::array<float, 4> kVolumes = {0.45f, 0.37f, 0.41f, 0.33f};
  const int k = show.played++;
  const char* name = kRecipes[static_cast<size_t>(k) % kRecipes.size()];
  const std::shared_ptr<engine::AudioClip> clip = engine::AudioClips::Get(name);
  show.ends.push_back(now + std::max(1L, std::lround((clip ? clip->length() : 0.f) * 60.f)));
  PlaySound(name, kVolumes[static_cast<size_t>(k) % kVolumes.size()], true);
}

}  // namespace content::effects
