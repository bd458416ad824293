// SPDX-License-Identifier: MIT
// Building blocks of the synthesiser: oscillator shapes, filter, envelope and the effect buses.
// Internal to engine/audio; the public surface is Synth.h.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace engine::synth {

constexpr double kPi = 3.14159265358979323846;

// Sine table: kSineSize + 1 entries over one turn (the last repeats the first).
constexpr int kSineSize = 2048;
const float* SineTable();

// Sine of a phase in turns (0 <= phase < 1), linearly interpolated from the table.
inline float SineLookup(const float* table, float phase) {
  const float x = phase * static_cast<float>(kSineSize);
  const int i = static_cast<int>(x);
  const float frac = x - static_cast<float>(i);
  return table[i] + frac * (table[i + 1] - table[i]);
}

// Small, fast, seedable noise source (xorshift32).
class Rng {
 public:
  explicit Rng(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float Bipolar() { return static_cast<float>(static_cast<int32_t>(Next())) * (1.0f / 2147483648.0f); }
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

 private:
  uint32_t state_;
};

// Band-limiting correction for a step of height 2 at phase 0 (saw and square).
inline float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Trapezoidal state-variable filter (stable under fast cutoff moves). The state update is written
// as a 2x2 matrix, s' = M s + B x, and stepped two samples at a time (s'' = M^2 s + M B x0 + B x1),
// so the loop-carried chain costs half as much per sample; the outputs hang off that chain.
class Svf {
 public:
  void Set(double cutoffHz, double q, double sampleRate);
  // Filters `n` samples in place, keeping the state for the next call.
  template <bool kLowpass>
  void Process(float* x, size_t n) {
    // Locals, so the stores to x cannot force the coefficients to be reloaded.
    float s1 = s1_, s2 = s2_;
    const float a1 = a1_, a2 = a2_, c2 = 1.0f - a3_, a3 = a3_, k = k_;
    const float m11 = m11_, m12 = m12_, m21 = m21_, m22 = m22_, b1 = b1_, b2 = b2_;
    const float p11 = p11_, p12 = p12_, p21 = p21_, p22 = p22_, q1 = q1_, q2 = q2_;
    auto out = [&](float t1, float t2, float v0) {
      const float v2 = a2 * t1 + c2 * t2 + a3 * v0;
      if constexpr (kLowpass) {
        return v2;
      } else {
        const float v1 = a1 * t1 - a2 * t2 + a2 * v0;
        return v0 - k * v1 - v2;
      }
    };
    size_t i = 0;
    for (; i + 1 < n; i += 2) {
      const float x0 = x[i], x1 = x[i + 1];
      const float h1 = m11 * s1 + (m12 * s2 + b1 * x0);
      const float h2 = m21 * s1 + (m22 * s2 + b2 * x0);
      x[i] = out(s1, s2, x0);
      x[i + 1] = out(h1, h2, x1);
      const float n1 = p11 * s1 + (p12 * s2 + (q1 * x0 + b1 * x1));
      const float n2 = p21 * s1 + (p22 * s2 + (q2 * x0 + b2 * x1));
      s1 = n1;
      s2 = n2;
    }
    if (i < n) {
      const float x0 = x[i];
      const float n1 = m11 * s1 + (m12 * s2 + b1 * x0);
      const float n2 = m21 * s1 + (m22 * s2 + b2 * x0);
      x[i] = out(s1, s2, x0);
      s1 = n1;
      s2 = n2;
    }
    s1_ = s1;
    s2_ = s2;
  }

 private:
  float k_ = 1.4f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
  float m11_ = 0.0f, m12_ = 0.0f, m21_ = 0.0f, m22_ = 0.0f, b1_ = 0.0f, b2_ = 0.0f;
  float p11_ = 0.0f, p12_ = 0.0f, p21_ = 0.0f, p22_ = 0.0f, q1_ = 0.0f, q2_ = 0.0f;
  float s1_ = 0.0f, s2_ = 0.0f;
};

// ADSR whose decay and release are exponential curves that land exactly on their targets, so the
// level is continuous everywhere and reaches exactly zero at the end of the release.
class Envelope {
 public:
  Envelope(double attack, double decay, double sustain, double release, double held, double sampleRate);
  // Multiplies samples[0..count) by the envelope's samples first..first+count.
  void Apply(float* samples, int64_t first, int64_t count) const;
  // Samples until the envelope is silent for good.
  int64_t Length() const { return length_; }

 private:
  // Level at sample i while the key is still held (i < releaseStart_).
  double HeldLevel(int64_t i) const;

  static constexpr double kCurve = 5.0;
  int64_t attackEnd_ = 0, decayEnd_ = 0, releaseStart_ = 0, length_ = 0;
  double sustain_ = 1.0;
  double decayMul_ = 1.0, releaseMul_ = 1.0;
  // level = offset + scale * curve, curve falling from 1 to exp(-kCurve) over the stage
  double decayScale_ = 0.0, decayOffset_ = 0.0, releaseScale_ = 0.0, releaseOffset_ = 0.0;
};

// Seconds an oscillator with this envelope sounds when the key is held for `held` seconds.
double EnvelopeSeconds(double attack, double decay, double sustain, double release, double held);

// Effect buses. Each takes a mono send and adds its stereo return into left/right. With `loop`
// the buffers are one period of a loop: the effect is first run over the end of the period so
// its state at sample 0 is what it would be after the previous repeat.
struct EchoParams {
  double time = 0.3, feedback = 0.35, lowpass = 5000.0, level = 1.0;
};
void ApplyEcho(const EchoParams& p, const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right,
               double sampleRate, bool loop);
double EchoTailSeconds(const EchoParams& p);

struct ReverbParams {
  double decay = 1.5, size = 1.0, lowpass = 6000.0, level = 1.0;
};
void ApplyReverb(const ReverbParams& p, const std::vector<float>& send, std::vector<float>& left,
                 std::vector<float>& right, double sampleRate, bool loop);
double ReverbTailSeconds(const ReverbParams& p);

// Removes DC from both channels (a gentle 15 Hz high-pass), in place.
void RemoveDc(std::vector<float>& left, std::vector<float>& right, double sampleRate, bool loop);

// Largest magnitude in the buffer.
float Peak(const std::vector<float>& samples);

// Smooth limiter curve: unity below half scale, rounding towards 1.0 above.
inline float SoftClip(float x) {
  const float a = std::fabs(x);
  if (a <= 0.5f) return x;
  const float y = 0.5f + 0.5f * std::tanh((a - 0.5f) * 2.0f);
  return x < 0.0f ? -y : y;
}

}  // namespace engine::synth
