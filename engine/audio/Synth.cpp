// SPDX-License-Identifier: MIT
// Renders a parsed recipe: each note's layers are rendered on their own and added into the mix,
// then the effect buses, DC removal, soft clipping and normalisation finish it.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

#include "engine/audio/SynthDsp.h"

namespace engine {
namespace {

using synth::kPi;

constexpr int kControlBlock = 32;  // pitch and cutoff are updated every this many samples
// Effects end in this short fade unless the recipe gives a fixed length, and loops get no fade.
constexpr double kEndFadeSeconds = 0.005;
constexpr double kCutFadeSeconds = 0.04;  // an explicit length may cut into sound: fade longer

// Equal temperament with A4 (note 69) at 440 Hz: 81 gives 880 Hz and 60 about 261.6 Hz. Fractional
// notes work too.
double MidiToHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }
// Amplitude decibels: -3 dB gives about 0.708 and 0 dB gives 1.
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Time from the note's start to the end of this layer's release, its own delay included.
double LayerSeconds(const SynthOscillator& o, double held) {
  return o.delay + synth::EnvelopeSeconds(o.attack, o.decay, o.sustain, o.release, held);
}

// An enabled echo that no instrument sends to counts as unused. LengthSeconds and
// SoundRender::Step both ask here, so the tail and the send buffer are left out together.
bool EchoUsed(const SoundRecipe& r) {
  return r.echo.enabled && std::any_of(r.instruments.begin(), r.instruments.end(),
                                       [](const SynthInstrument& i) { return i.echoSend > 0.0f; });
}

bool ReverbUsed(const SoundRecipe& r) {
  return r.reverb.enabled && std::any_of(r.instruments.begin(), r.instruments.end(),
                                         [](const SynthInstrument& i) { return i.reverbSend > 0.0f; });
}

synth::EchoParams EchoOf(const SoundRecipe& r) { return {r.echo.time, r.echo.feedback, r.echo.lowpass, r.echo.level}; }

synth::ReverbParams ReverbOf(const SoundRecipe& r) {
  return {r.reverb.decay, r.reverb.size, r.reverb.lowpass, r.reverb.level};
}

// A loop length wins over a fixed length, and both win over the notes. Otherwise the clip runs to
// the latest layer end plus the longer tail; the two buses are fed side by side, so their tails
// overlap rather than add. A last layer ending at 1.7 s with a 0.5 s tail gives 2.202 s.
double LengthSeconds(const SoundRecipe& r) {
  if (r.IsLoop()) return r.loopLength;
  if (r.fixedLength > 0.0) return r.fixedLength;
  double end = 0.0;
  for (const SynthNote& n : r.notes) {
    // State::Note skips the same notes, so a note without a valid instrument adds neither sound
    // nor length.
    if (n.instrument < 0 || static_cast<size_t>(n.instrument) >= r.instruments.size()) continue;
    for (const SynthOscillator& o : r.instruments[static_cast<size_t>(n.instrument)].oscillators) {
      end = std::max(end, n.start + LayerSeconds(o, n.held));
    }
  }
  double tail = 0.0;
  if (EchoUsed(r)) tail = std::max(tail, synth::EchoTailSeconds(EchoOf(r)));
  if (ReverbUsed(r)) tail = std::max(tail, synth::ReverbTailSeconds(ReverbOf(r)));
  return end + tail + 0.002;
}

// At least one frame, because AddToMix takes positions modulo the buffer length.
size_t FrameCount(const SoundRecipe& r, int sampleRate) {
  return static_cast<size_t>(std::max<long long>(1, std::llround(LengthSeconds(r) * sampleRate)));
}

// Gives each layer of each note its own noise, repeatable from the recipe's seed. It hashes the
// indices, so reordering notes or layers changes the noise they get. The last step sets the low
// bit, so the seed is never zero.
uint32_t LayerSeed(uint32_t seed, size_t note, size_t layer) {
  uint32_t h =
      seed * 0x9E3779B1u ^ static_cast<uint32_t>(note) * 0x85EBCA77u ^ static_cast<uint32_t>(layer) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h | 1u;
}

// A tracked cutoff is a multiple of the note's frequency: 4 on A4 gives 1760 Hz. Otherwise the
// value is already in Hz.
double CutoffHz(float value, bool keyTracked, double noteHz) { return keyTracked ? value * noteHz : value; }

// Fills out[b..end) with one waveform at a fixed phase increment; returns the running phase.
template <SynthWave W>
float FillWave(float* out, size_t count, float phase, float inc, float duty, synth::Rng& rng, float& crackle,
               float crackleChance, float crackleDecay) {
  const float* sine = synth::SineTable();
  // The mean of a square that is +1 for duty and -1 for the rest. At duty 0.3 it is -0.4, and
  // subtracting it gives levels of 1.4 and -0.6 that average to zero.
  const float squareDc = 2.0f * duty - 1.0f;
  for (size_t i = 0; i < count; ++i) {
    float s = 0.0f;
    if constexpr (W == SynthWave::Sine) {
      s = synth::SineLookup(sine, phase);
    } else if constexpr (W == SynthWave::Triangle) {
      // The quarter-turn shift makes phase 0 give 0, phase 0.25 give 1 and phase 0.75 give -1.
      float p = phase + 0.75f;
      if (p >= 1.0f) p -= 1.0f;
      s = 4.0f * std::fabs(p - 0.5f) - 1.0f;
    } else if constexpr (W == SynthWave::Saw) {
      s = 2.0f * phase - 1.0f - synth::PolyBlep(phase, inc);
    } else if constexpr (W == SynthWave::Square) {
      // Phase counted from the falling edge: it is 0 when phase equals duty. The rising edge at
      // phase 0 and this one each get a correction, with opposite signs.
      float p2 = phase + 1.0f - duty;
      if (p2 >= 1.0f) p2 -= 1.0f;
      s = (phase < duty ? 1.0f : -1.0f) + synth::PolyBlep(phase, inc) - synth::PolyBlep(p2, inc) - squareDc;
    } else if constexpr (W == SynthWave::Noise) {
      s = rng.Bipolar();
    } else {
      // A hit replaces what is left of the last one instead of adding to it. The number and order
      // of random draws fix the samples, so changing them calls for a new kSynthVersion.
      if (rng.Unit() < crackleChance) crackle = 0.3f + 0.7f * rng.Unit();
      s = crackle * rng.Bipolar();
      crackle *= crackleDecay;
    }
    out[i] = s;
    phase += inc;
    // One subtraction is enough because RenderLayer caps inc at 0.49.
    if (phase >= 1.0f) phase -= 1.0f;
  }
  return phase;
}

using FillFn = float (*)(float*, size_t, float, float, float, synth::Rng&, float&, float, float);

// The waveform is chosen once per layer, so the sample loop has no switch in it.
FillFn FillFor(SynthWave w) {
  switch (w) {
    case SynthWave::Sine: return FillWave<SynthWave::Sine>;
    case SynthWave::Triangle: return FillWave<SynthWave::Triangle>;
    case SynthWave::Square: return FillWave<SynthWave::Square>;
    case SynthWave::Saw: return FillWave<SynthWave::Saw>;
    case SynthWave::Noise: return FillWave<SynthWave::Noise>;
    case SynthWave::Crackle: return FillWave<SynthWave::Crackle>;
  }
  // Reached only by a value outside the enum.
  return FillWave<SynthWave::Sine>;
}

// The dry stereo sum and two mono send buses. A bus that is not used stays empty; the others are
// as long as the clip.
struct Mix {
  std::vector<float> left, right, echo, reverb;
  bool loop = false;
};

// An echo or reverb gain of zero also tells AddToMix to leave that bus alone, which it must when
// the buffer is empty.
struct LayerGains {
  float left = 0.0f, right = 0.0f, echo = 0.0f, reverb = 0.0f;
};

// The two ranges must not overlap, as __restrict promises the compiler.
void AddScaled(float* __restrict dst, const float* __restrict src, float gain, size_t n) {
  for (size_t i = 0; i < n; ++i) dst[i] += src[i] * gain;
}

// Adds `count` samples into the mix at frame `at`; in a loop, whatever runs past the end wraps.
// Returns false once an effect's buffer is full.
bool AddToMix(Mix& mix, const float* src, size_t count, size_t at, const LayerGains& g) {
  const size_t n = mix.left.size();
  if (!mix.loop && at >= n) return false;
  size_t idx = at % n;
  // With 1000 frames, 100 samples at frame 950 fill 950 to 999; a loop then puts the other 50 at 0
  // to 49, while an effect drops them and returns false. A layer longer than the loop goes round
  // as often as it needs.
  while (count > 0) {
    const size_t span = std::min(count, n - idx);
    AddScaled(mix.left.data() + idx, src, g.left, span);
    AddScaled(mix.right.data() + idx, src, g.right, span);
    if (g.echo > 0.0f) AddScaled(mix.echo.data() + idx, src, g.echo, span);
    if (g.reverb > 0.0f) AddScaled(mix.reverb.data() + idx, src, g.reverb, span);
    if (!mix.loop) return span == count;
    src += span;
    count -= span;
    idx = 0;
  }
  return true;
}

// A filter whose cutoff may move; the coefficients follow once per control block.
class LayerFilter {
 public:
  // The cutoff moves by a ratio, so from must be above zero; RenderLayer builds a filter only when
  // Active() says so. sweepSamples must be positive as well, since Process divides by it.
  LayerFilter(double from, double to, double sweepSamples, float q, double sr)
      : from_(from), ratio_(to / from), sweep_(sweepSamples), q_(q), sr_(sr), moves_(from != to) {
    svf_.Set(from, q, sr);
  }
  // Filters samples first..first+count of the layer, held in x[0..count).
  template <bool kLowpass>
  void Process(float* x, size_t first, size_t count) {
    if (!moves_) {
      svf_.Process<kLowpass>(x, count);
      return;
    }
    // Equal times cover equal musical intervals: from 4000 to 1000 Hz, halfway is 4000 * 0.25^0.5
    // = 2000 Hz. The filter carries on from chunk to chunk, so chunks must come in order.
    for (size_t b = 0; b < count; b += kControlBlock) {
      const double pos = std::min(static_cast<double>(first + b) / sweep_, 1.0);
      svf_.Set(from_ * std::pow(ratio_, pos), q_, sr_);
      if (pos >= 1.0) {
        // The sweep has arrived: the rest of the layer filters at the final cutoff.
        moves_ = false;
        svf_.Process<kLowpass>(x + b, count - b);
        return;
      }
      svf_.Process<kLowpass>(x + b, std::min<size_t>(kControlBlock, count - b));
    }
  }

 private:
  synth::Svf svf_;
  double from_, ratio_, sweep_;
  float q_;
  double sr_;
  bool moves_;
};

// Renders one layer of one note chunk by chunk (small enough to stay in the L1 cache through
// wave, filters and envelope) and adds each chunk into the mix.
void RenderLayer(const SynthOscillator& o, const SynthNote& n, uint32_t seed, double sr, Mix& mix, size_t start,
                 const LayerGains& gains) {
  // Being a multiple leaves only a layer's last block short, so pitch and cutoff updates stay
  // evenly spaced across chunks.
  constexpr size_t kChunk = 256;  // a multiple of kControlBlock
  const synth::Envelope env(o.attack, o.decay, o.sustain, o.release, n.held, sr);
  const size_t len = static_cast<size_t>(env.Length());

  const double noteHz = MidiToHz(n.pitch);
  // A fixed frequency replaces only the note's own; ratio, detune, glide and vibrato still act on
  // it. Tracked cutoffs keep using noteHz.
  const double baseHz = (o.fixedHz > 0.0f ? o.fixedHz : noteHz) * o.ratio * std::exp2(o.detuneCents / 1200.0);
  const double glideSemis = n.pitchTo - n.pitch;
  // The 1 ms floor keeps a zero hold time from becoming a division by zero below.
  const double glideTime = n.glide > 0.0f ? n.glide : std::max(n.held, 1e-3);
  const bool pitchMoves = glideSemis != 0.0 || o.pitchEnvSemitones != 0.0f || o.vibratoSemitones > 0.0f;
  // A negative sweep means the held time. A sweep of 0 becomes 1 ms.
  const double sweepSamples = (o.sweep >= 0.0f ? std::max<double>(o.sweep, 1e-3) : std::max(n.held, 1e-3)) * sr;
  std::optional<LayerFilter> lowpass, highpass;
  if (o.lowpass.Active()) {
    lowpass.emplace(CutoffHz(o.lowpass.from, o.lowpass.fromKeyTracked, noteHz),
                    CutoffHz(o.lowpass.to, o.lowpass.toKeyTracked, noteHz), sweepSamples, o.q, sr);
  }
  if (o.highpass.Active()) {
    highpass.emplace(CutoffHz(o.highpass.from, o.highpass.fromKeyTracked, noteHz),
                     CutoffHz(o.highpass.to, o.highpass.toKeyTracked, noteHz), sweepSamples, o.q, sr);
  }

  synth::Rng rng(seed);
  // Chance of a hit per sample: 300 per second at 44100 Hz is about 0.0068, or one hit in 147
  // samples.
  const float crackleChance = static_cast<float>(o.density / sr);
  // A crackle falls to 1/e in 1.2 ms, about 53 samples at 44100 Hz.
  const float crackleDecay = static_cast<float>(std::exp(-1.0 / (0.0012 * sr)));
  float crackle = 0.0f;
  const FillFn fill = FillFor(o.wave);
  // Saw starts mid-ramp and triangle at its zero crossing, so nothing starts on a step.
  float phase = o.wave == SynthWave::Saw ? 0.5f : 0.0f;
  // The cap keeps the pitch just under half the sample rate, 21609 Hz at 44100.
  float inc = static_cast<float>(std::min(baseHz / sr, 0.49));

  float chunk[kChunk];
  for (size_t c = 0; c < len; c += kChunk) {
    const size_t count = std::min(kChunk, len - c);
    for (size_t b = 0; b < count; b += kControlBlock) {
      if (pitchMoves) {
        // Time since the layer began, so a delayed layer starts its glide and pitch envelope late
        // too.
        const double t = static_cast<double>(c + b) / sr;
        double semis = glideSemis * std::min(t / glideTime, 1.0);
        // exp(-4.6) is about 0.01, so 1% of the offset remains at pitchEnvTime: 18 semitones have
        // shrunk to 0.18.
        if (o.pitchEnvSemitones != 0.0f) semis += o.pitchEnvSemitones * std::exp(-4.6 * t / o.pitchEnvTime);
        if (o.vibratoSemitones > 0.0f && t > o.vibratoDelay) {
          // The depth grows over 0.15 s and the sine starts at zero, so vibrato enters without a
          // jump in pitch.
          const double ramp = std::min((t - o.vibratoDelay) / 0.15, 1.0);
          semis += o.vibratoSemitones * ramp * std::sin(2.0 * kPi * o.vibratoHz * (t - o.vibratoDelay));
        }
        // Worked out from baseHz every time, so rounding errors do not build up over a long note.
        inc = static_cast<float>(std::min(baseHz * std::exp2(semis / 12.0) / sr, 0.49));
      }
      // Phase and crackle level carry over, which keeps the wave continuous across blocks.
      phase = fill(chunk + b, std::min<size_t>(kControlBlock, count - b), phase, inc, o.duty, rng, crackle,
                   crackleChance, crackleDecay);
    }
    if (lowpass) lowpass->Process<true>(chunk, c, count);
    if (highpass) highpass->Process<false>(chunk, c, count);
    // The envelope comes after the filters so that it also shapes their ringing.
    env.Apply(chunk, static_cast<int64_t>(c), static_cast<int64_t>(count));
    if (!AddToMix(mix, chunk, count, start + c, gains)) break;
  }
}

// Rounds half away from zero; written out because lrint is a library call without -fno-math-errno.
int16_t ToSample(float v) {
  // Clamping comes first because converting an out-of-range float to int is undefined. The cast
  // drops the fraction, so 2.5 becomes 3 and -2.5 becomes -3.
  v = std::clamp(v, -32767.0f, 32767.0f);
  return static_cast<int16_t>(static_cast<int>(v + (v >= 0.0f ? 0.5f : -0.5f)));
}

}  // namespace

float RecipeLength(const SoundRecipe& r) { return static_cast<float>(LengthSeconds(r)); }

struct SoundRender::State {
  // The order matters: the buses need every note's send, and Output needs the complete mix to find
  // its peak.
  enum class Stage { Buffers, Notes, Echo, Reverb, Output, Done };
  State(const SoundRecipe& recipe, int sampleRate) : r(recipe), sr(sampleRate) {}
  // A reference, not a copy, so the recipe must stay alive and unchanged between steps.
  const SoundRecipe& r;
  double sr;
  SynthOutput result;
  size_t frames = 0;
  bool useEcho = false, useReverb = false;
  Mix mix;
  Stage stage = Stage::Buffers;
  // Index of the next note to render.
  size_t note = 0;

  void Note(size_t ni) {
    const SynthNote& note = r.notes[ni];
    if (note.instrument < 0 || static_cast<size_t>(note.instrument) >= r.instruments.size()) return;
    const SynthInstrument& inst = r.instruments[static_cast<size_t>(note.instrument)];
    const float amp = inst.volume * note.velocity;
    for (size_t li = 0; li < inst.oscillators.size(); ++li) {
      const SynthOscillator& osc = inst.oscillators[li];
      const float g = osc.level * amp;
      // Skipping a silent layer does not disturb the others' noise, since seeds come from the
      // layer's index.
      if (g <= 0.0f) continue;
      // Constant-power pan.
      const double pan = std::clamp<double>(inst.pan + note.pan + osc.pan, -1.0, 1.0);
      // Pan -1 gives angle 0 (left only), 0 gives 0.707 on both sides and 1 gives right only; the
      // squares always add up to 1.
      const double angle = (pan + 1.0) * kPi / 4.0;
      LayerGains gains;
      gains.left = g * static_cast<float>(std::cos(angle));
      gains.right = g * static_cast<float>(std::sin(angle));
      // The sends use the gain before panning, so a note's position does not reach the buses.
      gains.echo = useEcho ? g * inst.echoSend : 0.0f;
      gains.reverb = useReverb ? g * inst.reverbSend : 0.0f;
      const size_t start = static_cast<size_t>(std::llround((note.start + osc.delay) * sr));
      RenderLayer(osc, note, LayerSeed(r.seed, ni, li), sr, mix, start, gains);
    }
  }

  void Output() {
    // Before the peak is measured, as an offset would count towards it.
    synth::RemoveDc(mix.left, mix.right, sr, mix.loop);
    const float peak = std::max(synth::Peak(mix.left), synth::Peak(mix.right));
    result.samples.assign(frames * 2, 0);
    // A silent mix keeps its full length of zeros and a mixGain of 0, and is never divided by its
    // peak.
    if (peak < 1e-9f) return;

    // Normalise so the loudest peak meets the clipper at the drive level, round it off, then
    // normalise again to the requested peak. The clipper is monotonic, so the loudest sample
    // after it is the clipped loudest sample before it.
    const float pre = static_cast<float>(DbToGain(r.driveDb)) / peak;
    const float clippedPeak = synth::SoftClip(peak * pre);
    // With peakDb -3 the loudest sample lands near 0.708 * 32767, about 23197.
    const float post = static_cast<float>(DbToGain(r.peakDb)) / clippedPeak * 32767.0f;
    // The linear gain alone, without the 16-bit scale or the clipper's bending.
    result.mixGain = pre * post / 32767.0f;
    const double fadeSeconds = r.fixedLength > 0.0 ? kCutFadeSeconds : kEndFadeSeconds;
    // The extra frame keeps the divisor below above zero; 5 ms at 44100 Hz gives 221 frames. A
    // clip shorter than the fade is faded throughout.
    const size_t fade = mix.loop ? 0 : std::min(frames, static_cast<size_t>(fadeSeconds * sr) + 1);
    for (size_t i = 0; i + fade < frames; ++i) {
      result.samples[2 * i] = ToSample(synth::SoftClip(mix.left[i] * pre) * post);
      result.samples[2 * i + 1] = ToSample(synth::SoftClip(mix.right[i] * pre) * post);
    }
    for (size_t i = frames - fade; i < frames; ++i) {
      // Falls from 220/221 to exactly 0 on the last frame. It acts after the clipper, so the fade
      // does not change the tone.
      const float g = post * static_cast<float>(frames - 1 - i) / static_cast<float>(fade);
      result.samples[2 * i] = ToSample(synth::SoftClip(mix.left[i] * pre) * g);
      result.samples[2 * i + 1] = ToSample(synth::SoftClip(mix.right[i] * pre) * g);
    }
  }
};

SoundRender::SoundRender(const SoundRecipe& r, int sampleRate) : s_(std::make_unique<State>(r, sampleRate)) {
  assert(sampleRate >= 8000 && sampleRate <= 384000);
  s_->result.sampleRate = sampleRate;
  // Where assert is compiled out, a bad rate goes straight to Done, and Take then gives no
  // samples.
  if (sampleRate < 8000 || sampleRate > 384000) s_->stage = State::Stage::Done;
}

// Defined here because unique_ptr needs the complete State to delete it.
SoundRender::~SoundRender() = default;

bool SoundRender::Step() {
  State& s = *s_;
  using Stage = State::Stage;
  switch (s.stage) {
    case Stage::Buffers:
      s.frames = FrameCount(s.r, static_cast<int>(s.sr));
      s.useEcho = EchoUsed(s.r);
      s.useReverb = ReverbUsed(s.r);
      s.mix.loop = s.r.IsLoop();
      s.mix.left.assign(s.frames, 0.0f);
      s.mix.right.assign(s.frames, 0.0f);
      if (s.useEcho) s.mix.echo.assign(s.frames, 0.0f);
      if (s.useReverb) s.mix.reverb.assign(s.frames, 0.0f);
      s.stage = Stage::Notes;
      return true;
    case Stage::Notes:
      if (s.note < s.r.notes.size()) {
        // The index moves on even when Note skips the note, so every call makes progress.
        s.Note(s.note++);
        return true;
      }
      s.stage = Stage::Echo;
      [[fallthrough]];
    case Stage::Echo:
      // The stage advances before the work, so the next call continues after it. An unused bus
      // falls through and costs no extra step.
      s.stage = Stage::Reverb;
      if (s.useEcho) {
        synth::ApplyEcho(EchoOf(s.r), s.mix.echo, s.mix.left, s.mix.right, s.sr, s.mix.loop);
        return true;
      }
      [[fallthrough]];
    case Stage::Reverb:
      s.stage = Stage::Output;
      if (s.useReverb) {
        synth::ApplyReverb(ReverbOf(s.r), s.mix.reverb, s.mix.left, s.mix.right, s.sr, s.mix.loop);
        return true;
      }
      [[fallthrough]];
    case Stage::Output:
      s.Output();
      s.mix = {};  // the float buffers are not needed any more
      s.stage = Stage::Done;
      // The call that writes the output already returns false, so a loop on Step ends with the
      // clip ready.
      return false;
    case Stage::Done: return false;
  }
  return false;
}

// Moves the samples out, so a second call gives an empty clip.
SynthOutput SoundRender::Take() { return std::move(s_->result); }

SynthOutput RenderSoundRecipe(const SoundRecipe& r, int sampleRate) {
  SoundRender render(r, sampleRate);
  while (render.Step()) {
  }
  return render.Take();
}

}  // namespace engine
