// SPDX-License-Identifier: MIT
#include "engine/audio/SynthDsp.h"

#include <algorithm>
#include <array>
#include <utility>

namespace engine::synth {

const float* SineTable() {
  static const std::array<float, kSineSize + 1> table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) {
      t[static_cast<size_t>(i)] = static_cast<float>(std::sin(2.0 * kPi * i / kSineSize));
    }
    return t;
  }();
  return table.data();
}

void Svf::Set(double cutoffHz, double q, double sampleRate) {
  const double fc = std::clamp(cutoffHz, 10.0, sampleRate * 0.45);
  const double g = std::tan(kPi * fc / sampleRate);
  const double k = 1.0 / q;
  const double a1 = 1.0 / (1.0 + g * (g + k));
  k_ = static_cast<float>(k);
  a1_ = static_cast<float>(a1);
  a2_ = static_cast<float>(g * a1);
  a3_ = static_cast<float>(g * g * a1);
  const double a2 = g * a1, a3 = g * g * a1;
  const double m11 = 2.0 * a1 - 1.0, m12 = -2.0 * a2, m21 = 2.0 * a2, m22 = 1.0 - 2.0 * a3;
  const double b1 = 2.0 * a2, b2 = 2.0 * a3;
  m11_ = static_cast<float>(m11);
  m12_ = static_cast<float>(m12);
  m21_ = static_cast<float>(m21);
  m22_ = static_cast<float>(m22);
  b1_ = static_cast<float>(b1);
  b2_ = static_cast<float>(b2);
  p11_ = static_cast<float>(m11 * m11 + m12 * m21);
  p12_ = static_cast<float>(m11 * m12 + m12 * m22);
  p21_ = static_cast<float>(m21 * m11 + m22 * m21);
  p22_ = static_cast<float>(m21 * m12 + m22 * m22);
  q1_ = static_cast<float>(m11 * b1 + m12 * b2);
  q2_ = static_cast<float>(m21 * b1 + m22 * b2);
}

Envelope::Envelope(double attack, double decay, double sustain, double release, double held, double sampleRate) {
  const int64_t attackLen = std::max<int64_t>(1, std::llround(attack * sampleRate));
  const int64_t decayLen = std::max<int64_t>(1, std::llround(decay * sampleRate));
  const int64_t releaseLen = std::max<int64_t>(1, std::llround(release * sampleRate));
  attackEnd_ = attackLen;
  decayEnd_ = attackLen + decayLen;
  releaseStart_ = std::max<int64_t>(1, std::llround(held * sampleRate));
  sustain_ = sustain;
  decayMul_ = std::exp(-kCurve / static_cast<double>(decayLen));
  releaseMul_ = std::exp(-kCurve / static_cast<double>(releaseLen));
  // The curves are shifted and stretched so they land exactly on their target, not just near.
  const double floor = std::exp(-kCurve), inv = 1.0 / (1.0 - floor);
  decayScale_ = (1.0 - sustain_) * inv;
  decayOffset_ = sustain_ - (1.0 - sustain_) * floor * inv;
  const double from = HeldLevel(releaseStart_ - 1);  // the release starts where the level is
  releaseScale_ = from * inv;
  releaseOffset_ = -from * floor * inv;
  // A percussive layer (no sustain) that dies before the key is let go needs no release.
  length_ = (sustain_ <= 0.0 && releaseStart_ >= decayEnd_) ? decayEnd_ : releaseStart_ + releaseLen;
}

double Envelope::HeldLevel(int64_t i) const {
  if (i < attackEnd_) return static_cast<double>(i) / static_cast<double>(attackEnd_);
  if (i < decayEnd_) return decayOffset_ + decayScale_ * std::pow(decayMul_, static_cast<double>(i - attackEnd_));
  return sustain_;
}

void Envelope::Apply(float* samples, int64_t first, int64_t count) const {
  // Each stage is its own loop so the hot path carries no per-sample branching; a stage that
  // starts part-way through is picked up with one pow().
  int64_t i = first;
  const int64_t end = first + count;
  float* x = samples - first;
  const int64_t attackStop = std::min({attackEnd_, releaseStart_, end});
  const double attackStep = 1.0 / static_cast<double>(attackEnd_);
  for (; i < attackStop; ++i) x[i] *= static_cast<float>(static_cast<double>(i) * attackStep);
  const int64_t decayStop = std::min({decayEnd_, releaseStart_, end});
  if (i < decayStop) {
    double curve = std::pow(decayMul_, static_cast<double>(i - attackEnd_));
    for (; i < decayStop; ++i) {
      x[i] *= static_cast<float>(decayOffset_ + decayScale_ * curve);
      curve *= decayMul_;
    }
  }
  const int64_t sustainStop = std::min(releaseStart_, end);
  const float sustain = static_cast<float>(sustain_);
  for (; i < sustainStop; ++i) x[i] *= sustain;
  const int64_t releaseStop = std::min(length_, end);
  if (i < releaseStop) {
    double curve = std::pow(releaseMul_, static_cast<double>(i - releaseStart_));
    for (; i < releaseStop; ++i) {
      x[i] *= static_cast<float>(releaseOffset_ + releaseScale_ * curve);
      curve *= releaseMul_;
    }
  }
  for (; i < end; ++i) x[i] = 0.0f;
}

double EnvelopeSeconds(double attack, double decay, double sustain, double release, double held) {
  const double decayEnd = attack + decay;
  if (sustain <= 0.0 && held >= decayEnd) return decayEnd;
  return held + release;
}

namespace {

double OnePoleCoefficient(double cutoffHz, double sampleRate) {
  return 1.0 - std::exp(-2.0 * kPi * std::min(cutoffHz, sampleRate * 0.45) / sampleRate);
}

// Runs `process(begin, count, write)` over the buffer in contiguous spans; for a loop, first
// over its last `warm` samples (wrapping as often as needed) without writing, so the state at
// index 0 is the steady one the previous repeat leaves behind.
template <typename Process>
void RunBus(size_t n, bool loop, double warmSeconds, double sampleRate, Process&& process) {
  if (n == 0) return;
  if (loop) {
    size_t warm = std::min<size_t>(static_cast<size_t>(warmSeconds * sampleRate), 8 * n);
    size_t idx = (n - warm % n) % n;
    while (warm > 0) {
      const size_t count = std::min(warm, n - idx);
      process(idx, count, false);
      warm -= count;
      idx = 0;
    }
  }
  process(0, n, true);
}

}  // namespace

double EchoTailSeconds(const EchoParams& p) {
  if (p.feedback <= 0.001) return p.time;
  // Repeats until the echo is 50 dB down, and never more than a few seconds.
  const double repeats = std::ceil(std::log(3e-3) / std::log(p.feedback));
  return std::min(p.time * (repeats + 1.0), 6.0);
}

void ApplyEcho(const EchoParams& p, const std::vector<float>& send, std::vector<float>& left, std::vector<float>& right,
               double sampleRate, bool loop) {
  const size_t delay = std::max<size_t>(1, static_cast<size_t>(std::llround(p.time * sampleRate)));
  std::vector<float> lineL(delay, 0.0f), lineR(delay, 0.0f);
  const float fb = static_cast<float>(p.feedback);
  const float c = static_cast<float>(OnePoleCoefficient(p.lowpass, sampleRate));
  const float level = static_cast<float>(p.level);
  float fl = 0.0f, fr = 0.0f;
  size_t pos = 0;
  // Ping-pong: each repeat crosses to the other side, the first leans left.
  RunBus(send.size(), loop, EchoTailSeconds(p) * 2.0, sampleRate, [&](size_t begin, size_t count, bool write) {
    for (size_t i = begin; i < begin + count; ++i) {
      const float dl = lineL[pos], dr = lineR[pos];
      fl += c * (dl - fl);
      fr += c * (dr - fr);
      const float x = send[i];
      lineL[pos] = 0.65f * x + fb * fr;
      lineR[pos] = 0.35f * x + fb * fl;
      if (++pos == delay) pos = 0;
      if (write) {
        left[i] += dl * level;
        right[i] += dr * level;
      }
    }
  });
}

double ReverbTailSeconds(const ReverbParams& p) { return 0.75 * p.decay + 0.07 * p.size; }

namespace {

// Eight-line feedback delay network with a Householder matrix, fed through four allpasses that
// smear the onset so single clicks do not ring as flutter. Every delay is a power-of-two ring
// read `len` samples behind one shared write counter, so the tick has no branches.
class Fdn {
 public:
  Fdn(const ReverbParams& p, double sampleRate) {
    static constexpr double kLineMs[kLines] = {31.3, 37.9, 41.1, 45.7, 51.9, 57.1, 63.7, 69.3};
    static constexpr double kDiffuseMs[kDiffusers] = {4.7, 3.6, 12.7, 9.3};
    for (int i = 0; i < kLines; ++i) {
      const size_t len = std::max<size_t>(8, static_cast<size_t>(kLineMs[i] * p.size * sampleRate / 1000.0));
      gain_[i] = static_cast<float>(std::pow(10.0, -3.0 * static_cast<double>(len) / (p.decay * sampleRate)));
      Ring(line_[i], len);
    }
    for (int i = 0; i < kDiffusers; ++i) {
      Ring(diff_[i], std::max<size_t>(4, static_cast<size_t>(kDiffuseMs[i] * sampleRate / 1000.0)));
    }
    c_ = static_cast<float>(OnePoleCoefficient(p.lowpass, sampleRate));
  }

  // Adds `level` times the stereo return of `n` input samples into left/right (when given).
  void Process(const float* in, float* left, float* right, size_t n, float level) {
    constexpr size_t kBlock = 128;
    float x[kBlock];
    for (size_t done = 0; done < n; done += kBlock) {
      const size_t count = std::min(kBlock, n - done);
      std::copy(in + done, in + done + count, x);
      // Each diffuser runs over the whole block on its own: no long serial chain per sample.
      for (Delay& d : diff_) {
        float* buf = d.buf;
        const size_t len = d.len, mask = d.mask;
        for (size_t i = 0; i < count; ++i) {
          const size_t t = t_ + i;
          const float delayed = buf[(t - len) & mask];
          const float v = x[i] + 0.6f * delayed;
          buf[t & mask] = v;
          x[i] = delayed - 0.6f * v;
        }
      }
      Network(x, count, left ? left + done : nullptr, left ? right + done : nullptr, level);
      t_ += count;
    }
  }

 private:
  struct Delay {
    std::vector<float> memory;
    float* buf = nullptr;
    size_t len = 0, mask = 0;
  };
  static void Ring(Delay& d, size_t len) {
    size_t size = 1;
    while (size <= len) size <<= 1;
    d.memory.assign(size, 0.0f);
    d.buf = d.memory.data();
    d.len = len;
    d.mask = size - 1;
  }
  void Network(const float* x, size_t count, float* left, float* right, float level) {
    float damp[kLines], gain[kLines];
    float* buf[kLines];
    size_t len[kLines], mask[kLines];
    for (int l = 0; l < kLines; ++l) {
      damp[l] = damp_[l];
      gain[l] = gain_[l];
      buf[l] = line_[l].buf;
      len[l] = line_[l].len;
      mask[l] = line_[l].mask;
    }
    const float c = c_;
    // The per-line steps are expanded at compile time: the lines are independent, and a loop
    // over eight of them would be kept rolled.
    auto forLines = [](auto&& step) {
      [&]<size_t... L>(std::index_sequence<L...>) { (step(std::integral_constant<size_t, L>{}), ...); }
      (std::make_index_sequence<kLines>{});
    };
    for (size_t i = 0; i < count; ++i) {
      const size_t t = t_ + i;
      float y[kLines];
      forLines([&](auto l) {
        damp[l] += c * (buf[l][(t - len[l]) & mask[l]] - damp[l]);
        y[l] = damp[l] * gain[l];
      });
      const float sum = ((y[0] + y[1]) + (y[2] + y[3]) + ((y[4] + y[5]) + (y[6] + y[7]))) * (2.0f / kLines);
      const float in = x[i];
      forLines([&](auto l) { buf[l][t & mask[l]] = y[l] - sum + ((l & 1) ? -in : in); });
      if (left) {
        left[i] += (y[0] - y[2] + y[4] - y[6]) * level;
        right[i] += (y[1] - y[3] + y[5] - y[7]) * level;
      }
    }
    for (int l = 0; l < kLines; ++l) damp_[l] = damp[l];
  }

  static constexpr int kLines = 8;
  static constexpr int kDiffusers = 4;
  Delay line_[kLines];
  Delay diff_[kDiffusers];
  size_t t_ = 0;
  float gain_[kLines] = {}, damp_[kLines] = {};
  float c_ = 1.0f;
};

}  // namespace

void ApplyReverb(const ReverbParams& p, const std::vector<float>& send, std::vector<float>& left,
                 std::vector<float>& right, double sampleRate, bool loop) {
  Fdn fdn(p, sampleRate);
  const float level = static_cast<float>(p.level) * 0.35f;
  RunBus(send.size(), loop, p.decay * 1.6, sampleRate, [&](size_t begin, size_t count, bool write) {
    fdn.Process(send.data() + begin, write ? left.data() + begin : nullptr, write ? right.data() + begin : nullptr,
                count, level);
  });
}

void RemoveDc(std::vector<float>& left, std::vector<float>& right, double sampleRate, bool loop) {
  const float r = static_cast<float>(1.0 - 2.0 * kPi * 15.0 / sampleRate);
  float xl = 0.0f, yl = 0.0f, xr = 0.0f, yr = 0.0f;
  // Both channels in one loop, so their recursions overlap. Warm-up passes only read, so the
  // in-place main pass still sees the original input.
  RunBus(left.size(), loop, 0.5, sampleRate, [&](size_t begin, size_t count, bool write) {
    for (size_t i = begin; i < begin + count; ++i) {
      const float l = left[i], rr = right[i];
      const float ol = l - xl + r * yl, orr = rr - xr + r * yr;
      xl = l;
      yl = ol;
      xr = rr;
      yr = orr;
      if (write) {
        left[i] = ol;
        right[i] = orr;
      }
    }
  });
}

float Peak(const std::vector<float>& samples) {
  // Eight running maxima, so the scan vectorises.
  float m[8] = {};
  size_t i = 0;
  for (; i + 8 <= samples.size(); i += 8) {
    for (size_t k = 0; k < 8; ++k) m[k] = std::max(m[k], std::fabs(samples[i + k]));
  }
  for (; i < samples.size(); ++i) m[0] = std::max(m[0], std::fabs(samples[i]));
  return *std::max_element(m, m + 8);
}

}  // namespace engine::synth
