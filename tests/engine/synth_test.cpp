// SPDX-License-Identifier: MIT
// Sound synthesiser: the shipped recipes, the recipe language and the rendering guarantees the
// game relies on (lengths known up front, no clicks, seamless music loops, determinism).
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/SourceTree.h"

namespace {

using engine::ParseSoundRecipe;
using engine::RecipeLength;
using engine::RenderSoundRecipe;
using engine::SoundRecipe;
using engine::SynthOutput;

std::string AssetsDir() {
  if (const char* env = std::getenv("TOVELIN_ASSETS"); env && *env) return env;
  return testing_support::SourceAssets();
}

std::string ReadRecipe(const std::string& name) {
  std::ifstream f(AssetsDir() + "/sounds/" + name + ".txt", std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

SoundRecipe MustParse(const std::string& text) {
  SoundRecipe r;
  std::string error;
  EXPECT_TRUE(ParseSoundRecipe(text, r, error)) << error;
  return r;
}

double Db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-12)); }

struct Levels {
  double peak = 0.0;  // full scale = 1
  double rms = 0.0;
  double meanL = 0.0, meanR = 0.0;
};

Levels Measure(const SynthOutput& out) {
  Levels lv;
  double sum = 0.0;
  const size_t frames = out.FrameCount();
  for (size_t i = 0; i < frames; ++i) {
    const double l = out.samples[2 * i] / 32768.0, r = out.samples[2 * i + 1] / 32768.0;
    lv.peak = std::max({lv.peak, std::fabs(l), std::fabs(r)});
    sum += l * l + r * r;
    lv.meanL += l;
    lv.meanR += r;
  }
  lv.rms = std::sqrt(sum / (2.0 * static_cast<double>(frames)));
  lv.meanL /= static_cast<double>(frames);
  lv.meanR /= static_cast<double>(frames);
  return lv;
}

// Largest difference, in 16-bit steps, between a music loop and the same notes played straight
// through several times, compared over the last time round. A seamless loop is exactly what the
// music sounds like once it has been playing for a while: every release, echo and reverb tail
// from the end is already sounding at the start. Noise layers are left out of both, because each
// played note draws its own noise.
int LoopMismatch(SoundRecipe loop) {
  for (engine::SynthInstrument& inst : loop.instruments) {
    for (engine::SynthOscillator& o : inst.oscillators) {
      if (o.wave == engine::SynthWave::Noise || o.wave == engine::SynthWave::Crackle) o.level = 0.0f;
    }
  }
  const double period = loop.loopLength;
  const int repeats = 1 + static_cast<int>(std::ceil(6.0 / period));  // tails die within 6 s
  SoundRecipe straight = loop;
  straight.loopLength = 0.0;
  straight.fixedLength = repeats * period + 1.0;  // room for the tails, away from the end fade
  straight.notes.clear();
  for (int k = 0; k < repeats; ++k) {
    for (engine::SynthNote n : loop.notes) {
      n.start += k * period;
      straight.notes.push_back(n);
    }
  }
  const SynthOutput looped = RenderSoundRecipe(loop);
  const SynthOutput played = RenderSoundRecipe(straight);
  const size_t n = looped.samples.size();
  const size_t offset = n * static_cast<size_t>(repeats - 1);
  EXPECT_GE(played.samples.size(), offset + n);
  int worst = 0;
  for (size_t i = 0; i < n && offset + i < played.samples.size(); ++i) {
    worst = std::max(worst, std::abs(looped.samples[i] - played.samples[offset + i]));
  }
  return worst;
}

struct ShippedSound {
  const char* name;
  float minSeconds;
  float maxSeconds;
  bool loop;
};

// The registry's clips plus the extra effects, with the lengths the game's timing expects.
const ShippedSound kShipped[] = {
    {"sfxSwap", 0.05f, 0.4f, false},       {"sfxThrow", 0.1f, 0.5f, false},   {"sfxTouched", 0.02f, 0.2f, false},
    {"sfxReadyGo", 0.9f, 1.6f, false},     {"sfxVictory", 2.0f, 3.2f, false}, {"sfxFailed", 1.5f, 2.6f, false},
    {"sfxButton", 0.02f, 0.2f, false},     {"sfxBomb", 0.3f, 1.5f, false},    {"sfxDrop", 0.1f, 0.6f, false},
    {"sfxPop", 0.02f, 0.2f, false},        {"sfxStar", 0.3f, 1.6f, false},    {"sfxFirework", 0.5f, 2.5f, false},
    {"sfxSquirrel", 0.1f, 0.6f, false},    {"menuMusic", 30.0f, 40.0f, true}, {"gameMusic", 30.0f, 40.0f, true},
    {"sfxDangerTick", 0.05f, 0.3f, false},
};

void PrintTo(const ShippedSound& s, std::ostream* os) { *os << s.name; }

class ShippedRecipeTest : public ::testing::TestWithParam<ShippedSound> {};

TEST_P(ShippedRecipeTest, RendersCleanlyAtTheLengthItAnnounces) {
  const ShippedSound& s = GetParam();
  const std::string text = ReadRecipe(s.name);
  ASSERT_FALSE(text.empty()) << "missing " << AssetsDir() << "/sounds/" << s.name << ".txt";
  const SoundRecipe r = MustParse(text);
  ASSERT_FALSE(r.notes.empty());
  EXPECT_EQ(r.IsLoop(), s.loop);

  const float seconds = RecipeLength(r);
  EXPECT_GE(seconds, s.minSeconds);
  EXPECT_LE(seconds, s.maxSeconds);

  const SynthOutput out = RenderSoundRecipe(r, 44100);
  ASSERT_EQ(out.sampleRate, 44100);
  ASSERT_EQ(out.samples.size() % 2, 0u);
  EXPECT_NEAR(static_cast<double>(out.FrameCount()), seconds * 44100.0, 1.0);

  const Levels lv = Measure(out);
  // Normalised to the recipe's peak, never to full scale, and clearly audible.
  EXPECT_NEAR(Db(lv.peak), r.peakDb, 0.3);
  EXPECT_LT(lv.peak, 32767.0 / 32768.0);
  EXPECT_GT(Db(lv.rms), -36.0);
  // No DC offset.
  EXPECT_LT(std::fabs(lv.meanL), 2e-3);
  EXPECT_LT(std::fabs(lv.meanR), 2e-3);

  if (s.loop) {
    // Matching the played-through music sample for sample also means the step from the last
    // sample to the first is the step the music really takes there: no jump at the join.
    EXPECT_LE(LoopMismatch(r), 4);
  } else {
    // An effect starts and ends in silence, so it cannot click when it starts or stops.
    for (size_t c = 0; c < 2; ++c) {
      EXPECT_LE(std::abs(out.samples[c]), 64);
      EXPECT_EQ(out.samples[out.samples.size() - 2 + c], 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sounds, ShippedRecipeTest, ::testing::ValuesIn(kShipped),
                         [](const ::testing::TestParamInfo<ShippedSound>& info) {
                           return std::string(info.param.name);
                         });

TEST(SynthTest, LoopJoinsWithoutASeam) {
  // A note held right up to the end of a one-second loop, with echo and reverb: its release and
  // tails must carry on at the start, so the end runs into the beginning without a jump.
  const SoundRecipe r = MustParse(
      "loop 1\n"
      "echo 0.3 feedback=0.4\n"
      "reverb decay=0.6\n"
      "instrument pad echo=0.5 reverb=0.5\n"
      "  osc triangle adsr=0.05,0.1,0.8,0.4\n"
      "  osc square duty=0.2 level=0.3 adsr=0.01,0.1,0.5,0.3 lowpass=1500\n"
      "end\n"
      "note pad A3 at=0.1 dur=0.2\n"
      "note pad E4 at=0.5 dur=0.5\n");
  const SynthOutput out = RenderSoundRecipe(r, 44100);
  ASSERT_EQ(out.FrameCount(), 44100u);
  for (size_t c = 0; c < 2; ++c) {
    EXPECT_GT(std::abs(out.samples[c]), 1000) << "the release was cut at the loop's end instead of wrapping";
  }
  EXPECT_LE(LoopMismatch(r), 4);
}

TEST(SynthTest, LoopCarriesNoDcOffset) {
  // A lopsided pulse and a low thump would leave the mix off centre without DC removal.
  const SoundRecipe r = MustParse(
      "loop 0.5\n"
      "instrument thump\n"
      "  osc square duty=0.1 adsr=0.001,0.05,0.6,0.05\n"
      "  osc sine hz=8 adsr=0.002,0.05,1,0.05\n"
      "end\n"
      "note thump C3 at=0 dur=0.1\n");
  const Levels lv = Measure(RenderSoundRecipe(r));
  EXPECT_LT(std::fabs(lv.meanL), 1e-3);
  EXPECT_LT(std::fabs(lv.meanR), 1e-3);
}

TEST(SynthTest, PatternsLayOutStepsTiesRestsAndLanes) {
  const SoundRecipe r = MustParse(
      "tempo 120\n"
      "instrument lead gate=0.5\n"
      "  osc sine\n"
      "end\n"
      "instrument drum pitch=C2\n"
      "  osc noise\n"
      "end\n"
      "pattern p step=1/2beat lead\n"
      "  C4 - . D4:0.5 | \n"
      "  E4>G4\n"
      "  drum x . o\n"
      "end\n"
      "track at=1bar p*2\n");
  // Per repeat: C4, D4, E4 (lead lane), then x and o (drum lane, parallel to the lead).
  ASSERT_EQ(r.notes.size(), 10u);
  const auto& c4 = r.notes[0];
  EXPECT_DOUBLE_EQ(c4.start, 2.0);              // one bar at 120 bpm
  EXPECT_DOUBLE_EQ(c4.held, 0.5 - 0.25 * 0.5);  // two steps tied, the last shortened by the gate
  EXPECT_FLOAT_EQ(c4.pitch, 60.0f);
  const auto& d4 = r.notes[1];
  EXPECT_DOUBLE_EQ(d4.start, 2.75);  // after the rest
  EXPECT_FLOAT_EQ(d4.velocity, 0.5f);
  const auto& e4 = r.notes[2];
  EXPECT_DOUBLE_EQ(e4.start, 3.0);  // the second row continues the lead lane
  EXPECT_FLOAT_EQ(e4.pitchTo, 67.0f);
  EXPECT_DOUBLE_EQ(r.notes[3].start, 2.0);  // the drum lane starts with the pattern
  EXPECT_FLOAT_EQ(r.notes[3].pitch, 36.0f);
  EXPECT_FLOAT_EQ(r.notes[4].velocity, 0.5f);  // ghost hit
  EXPECT_DOUBLE_EQ(r.notes[4].start, 2.5);
  EXPECT_DOUBLE_EQ(r.notes[5].start, 2.0 + 1.25);  // second repeat: pattern length is 5 steps
}

TEST(SynthTest, MalformedRecipesReportTheirLine) {
  const std::string inst = "instrument a\n  osc sine\nend\n";  // lines 1-3
  struct Case {
    std::string text;
    int line;
    const char* mentions;
  };
  const Case cases[] = {
      {inst + "note a C4 at=0 dur=0.1\nwobble 3\n", 5, "wobble"},
      {inst + "note a H4 at=0 dur=0.1\n", 4, "H4"},
      {inst + "note b C4 at=0 dur=0.1\n", 4, "'b'"},
      {inst + "note a C4 at=0 dur=0.1 colour=red\n", 4, "colour"},
      {inst + "note a C4 at=0\n", 4, "dur"},
      {"instrument a\n  osc sinus\nend\n", 2, "sinus"},
      {"instrument a\n  osc sine adsr=0.1,0.2\nend\n", 2, "adsr"},
      {"instrument a\nend\n", 2, "osc"},
      {"# a comment\ninstrument a\n  osc sine\n", 2, "end"},
      {inst + "pattern p step=1/4beat a\n  - C4\nend\n", 5, "'-'"},
      {inst + "pattern p step=1/4beat a\n  C4 Q9\nend\n", 5, "Q9"},
      {inst + "track nothing\n", 4, "nothing"},
      {inst + "loop 1\nnote a C4 at=1.5 dur=0.1\n", 5, "loop"},
      {"instrument a reverb=0.3\n  osc sine\nend\nnote a C4 at=0 dur=0.1\n", 1, "reverb"},
      {inst + "note a C4 at=0 dur=0.1\nlength 1\nloop 2\n", 6, "loop"},
      {inst + "note a C4 at=2furlongs dur=0.1\n", 4, "2furlongs"},
      {inst + "note a C4 at=0 dur=0.1\nnote a C4 at=119 dur=5\nnote a C4 at=1 dur=0.1\n", 5, "120"},
  };
  for (const Case& c : cases) {
    SoundRecipe r;
    std::string error;
    EXPECT_FALSE(ParseSoundRecipe(c.text, r, error)) << c.text;
    EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ":", 0), 0u) << error << "\n--\n" << c.text;
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
  }
}

TEST(SynthTest, RenderingIsDeterministicAndFollowsTheSeed) {
  const std::string body =
      "instrument hiss\n  osc noise adsr=0.01,0.1,0,0.05 highpass=2000\nend\n"
      "instrument fizz\n  osc crackle density=400 adsr=0.01,0.2,0,0.05\nend\n"
      "note hiss C4 at=0 dur=0.1\nnote fizz C4 at=0.05 dur=0.2\n";
  const SoundRecipe a = MustParse("seed 5\n" + body);
  const SoundRecipe b = MustParse("seed 6\n" + body);
  const SynthOutput first = RenderSoundRecipe(a);
  EXPECT_EQ(first.samples, RenderSoundRecipe(a).samples);
  EXPECT_NE(first.samples, RenderSoundRecipe(b).samples);

  const SoundRecipe music = MustParse(ReadRecipe("gameMusic"));
  EXPECT_EQ(RenderSoundRecipe(music).samples, RenderSoundRecipe(music).samples);
}

TEST(SynthTest, ARenderInSlicesGivesTheWholeRendersSamplesANoteAtATime) {
  for (const char* name : {"menuMusic", "sfxDrop"}) {
    SCOPED_TRACE(name);
    const SoundRecipe r = MustParse(ReadRecipe(name));
    engine::SoundRender render(r);
    size_t steps = 1;
    while (render.Step()) ++steps;
    // The buffers, each note, the echo and the reverb when used, the output.
    EXPECT_GE(steps, r.notes.size() + 2);
    EXPECT_FALSE(render.Step()) << "finished stays finished";
    EXPECT_EQ(render.Take().samples, RenderSoundRecipe(r).samples);
  }
}

TEST(SynthTest, SampleRateScalesTheClipNotItsLength) {
  const SoundRecipe r = MustParse(ReadRecipe("sfxDrop"));
  const SynthOutput at22 = RenderSoundRecipe(r, 22050);
  EXPECT_EQ(at22.sampleRate, 22050);
  EXPECT_NEAR(static_cast<double>(at22.FrameCount()), RecipeLength(r) * 22050.0, 1.0);
}

}  // namespace
