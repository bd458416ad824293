// SPDX-License-Identifier: MIT
#pragma once
// What the speakers would have played: every one-shot voice the recording audio device started
// (from frame `fromFrame` on), mixed at its volume and the master volume into a stereo float
// buffer, each sample 1.0 at full scale. Music (looping voices) is left out: its volume moves
// with its fades, which the device does not record. Waits for the clips' samples.
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace testing_support {

struct MixDown {
  std::vector<float> samples;  // interleaved stereo, from fromFrame
  float peak = 0;              // largest absolute sample
  long long peakFrame = 0;     // the frame it sounds in
  // Voices of clips whose name starts with `prefix` playing at `frame`, at most.
  int MostAtOnce(const std::string& prefix) const;
  struct Voice {
    long long start, end;  // frames
    std::string clip;
  };
  std::vector<Voice> voices;
};

MixDown MixPlays(engine::Engine& engine, long long fromFrame = 0);
// The largest absolute sample of a clip of the engine's library (1.0 at full scale).
float ClipPeak(engine::Engine& engine, const std::string& clip);
// Full scale is 0 dBFS.
float DecibelsFullScale(float peak);

}  // namespace testing_support
