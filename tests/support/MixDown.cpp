// SPDX-License-Identifier: MIT
#include "tests/support/MixDown.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace testing_support {

// Turns the audio device's play records into one buffer and measures it. MixPlays adds each
// one-shot's samples at the offset of its start frame, notes it as a Voice, then looks for the
// peak. MostAtOnce sweeps those voices in frame order, adding one at each start and taking one off
// at each end; the highest running sum is the answer. Changes at the same frame are netted first,
// so a voice ending at frame 10 does not overlap one starting at 10.
int MixDown::MostAtOnce(const std::string& prefix) const {
  std::map<long long, int> change;
  for (const Voice& v : voices) {
    if (v.clip.rfind(prefix, 0) != 0) continue;
    ++change[v.start];
    --change[v.end];
  }
  int now = 0, most = 0;
  for (const auto& [frame, d] : change) most = std::max(most, now += d);
  return most;
}

MixDown MixPlays(engine::Engine& engine, long long fromFrame) {
  MixDown mix;
  const std::vector<engine::PlayRecord>* records = engine.audio().device().Records();
  if (!records) return mix;
  engine.audio().clips().WaitAll();
  const float master = engine.audio().device().MasterVolume();
  const size_t perFrame = engine::kAudioSampleRate / 60;
  for (const engine::PlayRecord& r : *records) {
    if (r.loop || r.frame < fromFrame) continue;
    std::shared_ptr<engine::AudioClip> clip = engine.audio().clips().Find(r.clip);
    std::shared_ptr<const engine::AudioSamples> s = clip ? clip->samples() : nullptr;
    if (!s) continue;
    // The factor 2 is for the two interleaved channels: with 800 samples per frame, a play 3
    // frames after fromFrame would begin at index 4800.
    const size_t at = static_cast<size_t>(r.frame - fromFrame) * perFrame * 2;
    if (mix.samples.size() < at + s->size()) mix.samples.resize(at + s->size(), 0.f);
    const float gain = r.volume * master / 32768.f;
    for (size_t i = 0; i < s->size(); ++i) mix.samples[at + i] += static_cast<float>((*s)[i]) * gain;
    // Start and end are absolute frames, not counted from fromFrame. A clip of 0.005 s rounds to 0
    // frames, and the minimum of 1 keeps its start and end from cancelling out in MostAtOnce.
    mix.voices.push_back({r.frame, r.frame + std::max(1L, std::lround(clip->length() * 60.f)), r.clip});
  }
  for (size_t i = 0; i < mix.samples.size(); ++i) {
    // Only a strictly louder sample replaces the peak, so among equals the earliest frame is kept.
    if (std::abs(mix.samples[i]) <= mix.peak) continue;
    mix.peak = std::abs(mix.samples[i]);
    mix.peakFrame = fromFrame + static_cast<long long>(i / (perFrame * 2));
  }
  return mix;
}

float ClipPeak(engine::Engine& engine, const std::string& name) {
  engine.audio().clips().WaitAll();
  std::shared_ptr<engine::AudioClip> clip = engine.audio().clips().Find(name);
  std::shared_ptr<const engine::AudioSamples> s = clip ? clip->samples() : nullptr;
  int peak = 0;
  if (s)
    for (int16_t v : *s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return static_cast<float>(peak) / 32768.f;
}

// Silence gets a finite floor, as the logarithm of 0 is minus infinity; a peak of 0.5 gives about
// -6.
float DecibelsFullScale(float peak) { return peak > 0 ? 20.f * std::log10(peak) : -200.f; }

}  // namespace testing_support
