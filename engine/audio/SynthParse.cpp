// SPDX-License-Identifier: MIT
// Reads the recipe text (the format is described in Synth.h) into a SoundRecipe whose notes are
// already laid out in seconds, so rendering never has to know about tempo or patterns.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "engine/audio/Synth.h"
#include "engine/audio/SynthValues.h"

namespace engine {
namespace {

using synth::ParseCutoff;
using synth::ParseFloat;
using synth::ParseList;
using synth::ParseNumber;
using synth::ParsePitch;
using synth::SplitWords;
using synth::ValidName;

// Longest clip a recipe may make: keeps a typo from asking for minutes of audio on a phone.
constexpr float kMaxSeconds = 120.0f;

// One sounding note inside a pattern, timed in seconds from the pattern's start. step keeps the
// step size the note was written with, because '-' tokens later grow length and the gate must
// still trim just one step's worth.
struct PatternEvent {
  int instrument = 0;
  double offset = 0.0;
  double length = 0.0;  // whole steps, before the gate shortens it
  double step = 0.0;
  float gate = 1.0f;
  float pitch = 60.0f;
  float pitchTo = 60.0f;
  float velocity = 1.0f;
  float pan = 0.0f;
};

// A closed pattern's length is that of its longest lane, and Track moves on by this length rather
// than by the end of the last note, so trailing rests count.
struct Pattern {
  std::string name;
  std::vector<PatternEvent> events;
  double length = 0.0;
};

// Both views are slices of a word on the current line, so nothing is copied. Names that must
// outlast the line are turned into std::string before they are stored.
struct Option {
  std::string_view key;
  std::string_view value;
};

// Single pass over the text, one statement per line. Names are looked up when a line is read, so
// an instrument must be defined before a pattern or note uses it, and a pattern before a track
// does. Methods return false once error_ is set, and Run stops there.
class RecipeParser {
 public:
  // Keeps a reference and builds the recipe in place, so the caller's object must outlive the
  // parser.
  explicit RecipeParser(SoundRecipe& out) : out_(out) {}

  bool Run(std::string_view text, std::string& error);

 private:
  // Blocks do not nest: one value is enough, and it decides how Statement reads the next line.
  enum class Block { None, Instrument, Pattern };

  // Returns false in every case, so callers can write 'return Fail(...)' or use it as a branch of
  // a bool expression. The message takes its number from line_, which is why Finish moves line_ to
  // the line at fault before calling this.
  bool Fail(std::string message) {
    error_ = "line " + std::to_string(line_) + ": " + std::move(message);
    return false;
  }

  bool Statement(const std::vector<std::string_view>& words);
  bool SplitOptions(const std::vector<std::string_view>& words, size_t first, std::vector<std::string_view>& positional,
                    std::vector<Option>& options);
  bool Time(std::string_view s, double& seconds);
  bool TimeOption(const Option& o, double& seconds, bool allowZero = true);
  bool PitchOption(const Option& o, float& midi);
  bool FloatOption(const Option& o, float& v, float lo, float hi);
  bool UnknownOption(const Option& o) { return Fail("unknown option '" + std::string(o.key) + "'"); }
  int FindInstrument(std::string_view name) const;

  bool GlobalStatement(std::string_view keyword, const std::vector<std::string_view>& pos,
                       const std::vector<Option>& opts);
  bool InstrumentStart(const std::vector<std::string_view>& pos, const std::vector<Option>& opts);
  bool Oscillator(const std::vector<std::string_view>& pos, const std::vector<Option>& opts);
  bool PatternStart(const std::vector<std::string_view>& pos, const std::vector<Option>& opts);
  bool PatternRow(const std::vector<std::string_view>& words);
  bool PatternEnd();
  bool Note(const std::vector<std::string_view>& pos, const std::vector<Option>& opts);
  bool Track(const std::vector<std::string_view>& pos, const std::vector<Option>& opts);
  bool AddNote(const SynthNote& n);
  bool Finish();

  SoundRecipe& out_;
  std::string error_;
  // Counts from 1, since Run increments it before it handles each line.
  int line_ = 0;
  // Tempo and meter as of the current line. Times become seconds as soon as they are read, so a
  // later 'tempo' or 'meter' leaves earlier notes and patterns as they were.
  double tempo_ = 120.0;
  int meter_ = 4;
  Block block_ = Block::None;
  // Line that opened the current block, so that a missing 'end' is reported there and not at the
  // end of the text.
  int blockLine_ = 0;
  bool hasLength_ = false;

  std::vector<Pattern> patterns_;
  // The pattern being filled; it moves into patterns_ at 'end', and until then a track cannot find
  // it.
  Pattern pattern_;
  // Index of the pattern's default instrument, or -1 when each row has to name its own.
  int patternInstrument_ = -1;
  double patternStep_ = 0.0;
  // Time reached so far by each instrument in the open pattern, keyed by instrument index.
  std::map<int, double> laneCursor_;
  std::map<int, std::vector<size_t>> laneHeld_;  // events the next '-' extends
  // Runs parallel to out_.notes, as instrumentLines_ does to out_.instruments. Whatever appends to
  // one must append to the other, or Finish would blame the wrong line.
  std::vector<int> noteLines_;
  std::vector<int> instrumentLines_;
};

// Resets the output first, so nothing from an earlier recipe survives. On failure the output may
// be left partly filled; error is written only in that case.
bool RecipeParser::Run(std::string_view text, std::string& error) {
  out_ = SoundRecipe{};
  size_t pos = 0;
  bool ok = true;
  // The '<=' gives even an empty text one pass. With "a\nb" (size 3) pos goes 0, 2, 4: the last
  // line has no newline, so nl becomes 3 and pos steps past the end, which stops the loop.
  while (ok && pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    ++line_;
    std::vector<std::string_view> words = SplitWords(text.substr(pos, nl - pos));
    if (!words.empty()) ok = Statement(words);
    pos = nl + 1;
  }
  if (ok) ok = Finish();
  if (!ok) error = error_;
  return ok;
}

// Sorts words from index first onwards into plain words and key=value pairs. The two lists lose
// their order relative to each other, so an option acts on the whole line wherever it stands. The
// first '=' splits, so a=b=c has the value b=c, while '=b' and 'a=' are errors.
bool RecipeParser::SplitOptions(const std::vector<std::string_view>& words, size_t first,
                                std::vector<std::string_view>& positional, std::vector<Option>& options) {
  for (size_t i = first; i < words.size(); ++i) {
    size_t eq = words[i].find('=');
    if (eq == std::string_view::npos) {
      positional.push_back(words[i]);
    } else if (eq == 0 || eq + 1 == words[i].size()) {
      return Fail("malformed option '" + std::string(words[i]) + "'");
    } else {
      options.push_back({words[i].substr(0, eq), words[i].substr(eq + 1)});
    }
  }
  return true;
}

bool RecipeParser::Time(std::string_view s, double& seconds) { return synth::ParseTime(s, tempo_, meter_, seconds); }

// Negative times fail in every case; zero fails too when allowZero is false, for options where a
// zero length would make no sense, such as step or dur.
bool RecipeParser::TimeOption(const Option& o, double& seconds, bool allowZero) {
  if (!Time(o.value, seconds) || seconds < 0.0 || (!allowZero && seconds == 0.0)) {
    return Fail("bad time '" + std::string(o.value) + "' for " + std::string(o.key));
  }
  return true;
}

bool RecipeParser::PitchOption(const Option& o, float& midi) {
  if (!ParsePitch(o.value, midi)) return Fail("bad pitch '" + std::string(o.value) + "'");
  return true;
}

// Both bounds are inclusive. v may already hold the rejected number when this fails, which does no
// harm because the parse ends there.
bool RecipeParser::FloatOption(const Option& o, float& v, float lo, float hi) {
  if (!ParseFloat(o.value, v) || v < lo || v > hi) {
    return Fail("bad value '" + std::string(o.value) + "' for " + std::string(o.key));
  }
  return true;
}

// Returns the index that notes and pattern lanes use to refer to an instrument, or -1 if the name
// is unknown. Indices stay valid because instruments are only ever appended.
int RecipeParser::FindInstrument(std::string_view name) const {
  for (size_t i = 0; i < out_.instruments.size(); ++i) {
    if (out_.instruments[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Needs at least one word, which Run ensures by skipping blank lines.
bool RecipeParser::Statement(const std::vector<std::string_view>& words) {
  const std::string_view keyword = words[0];
  // Checked before the options are split, because a pattern row has no keyword: its first word may
  // already be a step, and PatternRow does its own splitting. Global words such as 'tempo' are
  // therefore not recognised inside a pattern.
  if (block_ == Block::Pattern) {
    if (keyword == "end") return PatternEnd();
    return PatternRow(words);
  }
  std::vector<std::string_view> pos;
  std::vector<Option> opts;
  if (!SplitOptions(words, 1, pos, opts)) return false;
  if (block_ == Block::Instrument) {
    if (keyword == "osc") return Oscillator(pos, opts);
    if (keyword == "end") {
      // InstrumentStart has already appended the open instrument, so back() is the one being
      // closed.
      if (out_.instruments.back().oscillators.empty()) return Fail("instrument has no osc line");
      block_ = Block::None;
      return true;
    }
    return Fail("expected 'osc' or 'end' inside an instrument, found '" + std::string(keyword) + "'");
  }
  if (keyword == "instrument") return InstrumentStart(pos, opts);
  if (keyword == "pattern") return PatternStart(pos, opts);
  if (keyword == "note") return Note(pos, opts);
  if (keyword == "track") return Track(pos, opts);
  if (keyword == "osc" || keyword == "end") return Fail("'" + std::string(keyword) + "' outside a block");
  return GlobalStatement(keyword, pos, opts);
}

bool RecipeParser::GlobalStatement(std::string_view keyword, const std::vector<std::string_view>& pos,
                                   const std::vector<Option>& opts) {
  // Shared check for statements that take exactly one bare number. It reports its own error, so
  // callers just return false.
  auto single = [&](double& v) {
    if (pos.size() != 1 || !opts.empty()) return Fail("'" + std::string(keyword) + "' takes one value");
    if (!ParseNumber(pos[0], v)) return Fail("bad number '" + std::string(pos[0]) + "'");
    return true;
  };
  double v = 0.0;
  if (keyword == "tempo") {
    if (!single(v)) return false;
    if (v < 20.0 || v > 400.0) return Fail("tempo must be 20..400 bpm");
    tempo_ = v;
    return true;
  }
  if (keyword == "meter") {
    if (!single(v)) return false;
    if (v < 1.0 || v > 16.0 || v != std::floor(v)) return Fail("meter must be a whole 1..16");
    meter_ = static_cast<int>(v);
    return true;
  }
  if (keyword == "seed") {
    if (!single(v)) return false;
    // The upper bound is the largest uint32_t, which keeps the cast below in range; the floor test
    // rejects fractions.
    if (v < 0.0 || v > 4294967295.0 || v != std::floor(v)) return Fail("seed must be a whole number");
    out_.seed = static_cast<uint32_t>(v);
    return true;
  }
  if (keyword == "peak") {
    if (!single(v)) return false;
    if (v < -40.0 || v > 0.0) return Fail("peak must be -40..0 dBFS");
    out_.peakDb = static_cast<float>(v);
    return true;
  }
  if (keyword == "drive") {
    if (!single(v)) return false;
    if (v < -24.0 || v > 24.0) return Fail("drive must be -24..24 dB");
    out_.driveDb = static_cast<float>(v);
    return true;
  }
  if (keyword == "length" || keyword == "loop") {
    if (pos.size() != 1 || !opts.empty()) return Fail("'" + std::string(keyword) + "' takes one time");
    double t = 0.0;
    if (!Time(pos[0], t) || t <= 0.0 || t > kMaxSeconds) return Fail("bad time '" + std::string(pos[0]) + "'");
    // One flag covers both keywords, so 'length' followed by 'loop' is refused just like two
    // 'length' lines.
    if (hasLength_) return Fail("a recipe has only one 'length' or 'loop'");
    hasLength_ = true;
    (keyword == "loop" ? out_.loopLength : out_.fixedLength) = t;
    return true;
  }
  if (keyword == "echo") {
    // Works directly on the recipe's settings, so a second 'echo' line changes the time and the
    // options it names and keeps the others from the first.
    SynthEcho& e = out_.echo;
    double t = 0.0;
    // The size test must come first: it guards pos[0] when the statement has no plain word.
    if (pos.size() != 1 || !Time(pos[0], t) || t < 0.01 || t > 2.0) return Fail("echo needs a time of 10 ms..2 s");
    e.enabled = true;
    e.time = static_cast<float>(t);
    for (const Option& o : opts) {
      // The conditional chain evaluates just the branch whose key matches, so one option sets one
      // field and an unmatched key ends in UnknownOption.
      bool ok = o.key == "feedback"  ? FloatOption(o, e.feedback, 0.0f, 0.9f)
                : o.key == "lowpass" ? FloatOption(o, e.lowpass, 200.0f, 20000.0f)
                : o.key == "level"   ? FloatOption(o, e.level, 0.0f, 4.0f)
                                     : UnknownOption(o);
      if (!ok) return false;
    }
    return true;
  }
  if (keyword == "reverb") {
    SynthReverb& rv = out_.reverb;
    if (!pos.empty()) return Fail("reverb takes only options");
    rv.enabled = true;
    for (const Option& o : opts) {
      double t = 0.0;
      bool ok = true;
      if (o.key == "decay") {
        // Zero is refused by TimeOption, and a decay above 8 s runs into Fail, whose false becomes
        // the value of ok.
        ok = TimeOption(o, t, false) && (t <= 8.0 || Fail("reverb decay is at most 8 s"));
        rv.decay = static_cast<float>(t);
      } else {
        ok = o.key == "size"      ? FloatOption(o, rv.size, 0.2f, 3.0f)
             : o.key == "lowpass" ? FloatOption(o, rv.lowpass, 200.0f, 20000.0f)
             : o.key == "level"   ? FloatOption(o, rv.level, 0.0f, 4.0f)
                                  : UnknownOption(o);
      }
      if (!ok) return false;
    }
    return true;
  }
  return Fail("unknown statement '" + std::string(keyword) + "'");
}

// The instrument is appended here, before its oscillators are known, and Oscillator then adds to
// the last entry. Statement refuses an 'end' that comes before the first osc line.
bool RecipeParser::InstrumentStart(const std::vector<std::string_view>& pos, const std::vector<Option>& opts) {
  if (pos.size() != 1 || !ValidName(pos[0])) return Fail("instrument needs one name (lower-case first letter)");
  if (FindInstrument(pos[0]) >= 0) return Fail("instrument '" + std::string(pos[0]) + "' is defined twice");
  SynthInstrument inst;
  inst.name = std::string(pos[0]);
  for (const Option& o : opts) {
    bool ok = o.key == "volume"   ? FloatOption(o, inst.volume, 0.0f, 10.0f)
              : o.key == "pan"    ? FloatOption(o, inst.pan, -1.0f, 1.0f)
              : o.key == "echo"   ? FloatOption(o, inst.echoSend, 0.0f, 2.0f)
              : o.key == "reverb" ? FloatOption(o, inst.reverbSend, 0.0f, 2.0f)
              : o.key == "gate"   ? FloatOption(o, inst.gate, 0.05f, 1.0f)
              : o.key == "pitch"  ? PitchOption(o, inst.pitch)
                                  : UnknownOption(o);
    if (!ok) return false;
  }
  out_.instruments.push_back(std::move(inst));
  instrumentLines_.push_back(line_);
  block_ = Block::Instrument;
  blockLine_ = line_;
  return true;
}

// Options apply in the order written, so a later one wins: 'attack=' after 'adsr=' replaces only
// the attack. The values in 'adsr=' are plain numbers, while the single options go through Time
// and so can depend on tempo and meter.
bool RecipeParser::Oscillator(const std::vector<std::string_view>& pos, const std::vector<Option>& opts) {
  static const std::pair<std::string_view, SynthWave> kWaves[] = {
      {"sine", SynthWave::Sine}, {"triangle", SynthWave::Triangle}, {"square", SynthWave::Square},
      {"saw", SynthWave::Saw},   {"noise", SynthWave::Noise},       {"crackle", SynthWave::Crackle}};
  if (pos.size() != 1) return Fail("osc needs one waveform");
  SynthOscillator osc;
  auto wave = std::find_if(std::begin(kWaves), std::end(kWaves), [&](const auto& w) { return w.first == pos[0]; });
  if (wave == std::end(kWaves)) return Fail("unknown waveform '" + std::string(pos[0]) + "'");
  osc.wave = wave->second;
  std::vector<double> list;
  for (const Option& o : opts) {
    double t = 0.0;
    bool ok = true;
    if (o.key == "adsr") {
      if (!ParseList(o.value, list) || list.size() != 4 || list[0] < 0 || list[1] < 0 || list[2] < 0 || list[2] > 1 ||
          list[3] < 0) {
        return Fail("adsr needs attack,decay,sustain(0..1),release");
      }
      osc.attack = static_cast<float>(list[0]);
      osc.decay = static_cast<float>(list[1]);
      osc.sustain = static_cast<float>(list[2]);
      osc.release = static_cast<float>(list[3]);
    } else if (o.key == "pitchenv") {
      if (!ParseList(o.value, list) || list.size() != 2 || list[1] <= 0) {
        return Fail("pitchenv needs semitones,time");
      }
      osc.pitchEnvSemitones = static_cast<float>(list[0]);
      osc.pitchEnvTime = static_cast<float>(list[1]);
    } else if (o.key == "vibrato") {
      if (!ParseList(o.value, list) || list.size() < 2 || list.size() > 3 || list[0] <= 0 || list[1] < 0) {
        return Fail("vibrato needs Hz,semitones[,delay]");
      }
      osc.vibratoHz = static_cast<float>(list[0]);
      osc.vibratoSemitones = static_cast<float>(list[1]);
      // Without a third value the delay is set back to 0, which also clears one left by an earlier
      // vibrato option on the same line.
      osc.vibratoDelay = list.size() == 3 ? static_cast<float>(list[2]) : 0.0f;
    } else if (o.key == "lowpass" || o.key == "highpass") {
      // The conditional yields the field itself, not a copy, so ParseCutoff writes straight into
      // the chosen one.
      if (!ParseCutoff(o.value, o.key == "lowpass" ? osc.lowpass : osc.highpass)) {
        return Fail("bad cutoff '" + std::string(o.value) + "'");
      }
    } else if (o.key == "attack" || o.key == "decay" || o.key == "release" || o.key == "delay" || o.key == "sweep") {
      if (!TimeOption(o, t)) return false;
      // Binds to the field the key names. The last branch needs no test of its own, because the
      // enclosing condition lets just these five keys in and 'sweep' is the one left.
      float& target = o.key == "attack"    ? osc.attack
                      : o.key == "decay"   ? osc.decay
                      : o.key == "release" ? osc.release
                      : o.key == "delay"   ? osc.delay
                                           : osc.sweep;
      target = static_cast<float>(t);
    } else {
      ok = o.key == "sustain"   ? FloatOption(o, osc.sustain, 0.0f, 1.0f)
           : o.key == "level"   ? FloatOption(o, osc.level, 0.0f, 10.0f)
           : o.key == "ratio"   ? FloatOption(o, osc.ratio, 0.01f, 64.0f)
           : o.key == "detune"  ? FloatOption(o, osc.detuneCents, -1200.0f, 1200.0f)
           : o.key == "hz"      ? FloatOption(o, osc.fixedHz, 1.0f, 20000.0f)
           : o.key == "duty"    ? FloatOption(o, osc.duty, 0.05f, 0.95f)
           : o.key == "density" ? FloatOption(o, osc.density, 1.0f, 20000.0f)
           : o.key == "pan"     ? FloatOption(o, osc.pan, -2.0f, 2.0f)
           : o.key == "q"       ? FloatOption(o, osc.q, 0.3f, 20.0f)
                                : UnknownOption(o);
    }
    if (!ok) return false;
  }
  // Floors that keep every edge smooth, whatever the recipe asks for.
  osc.attack = std::max(osc.attack, 0.001f);
  // These run after the options, so they cover defaults as well as written values: adsr=0,0,1,0
  // ends up with a 1 ms attack, a 1 ms decay and a 3 ms release.
  osc.decay = std::max(osc.decay, 0.001f);
  osc.release = std::max(osc.release, 0.003f);
  out_.instruments.back().oscillators.push_back(osc);
  return true;
}

bool RecipeParser::PatternStart(const std::vector<std::string_view>& pos, const std::vector<Option>& opts) {
  if (pos.empty() || pos.size() > 2 || !ValidName(pos[0]))
    return Fail("pattern needs a name and may name an instrument");
  for (const Pattern& p : patterns_) {
    if (p.name == pos[0]) return Fail("pattern '" + std::string(pos[0]) + "' is defined twice");
  }
  // These members still hold the previous pattern's values, so the instrument, the step and the
  // lanes are all reset before the new pattern uses them.
  patternInstrument_ = -1;
  if (pos.size() == 2) {
    patternInstrument_ = FindInstrument(pos[1]);
    if (patternInstrument_ < 0) return Fail("unknown instrument '" + std::string(pos[1]) + "'");
  }
  patternStep_ = 0.0;
  for (const Option& o : opts) {
    if (o.key != "step") return UnknownOption(o);
    if (!TimeOption(o, patternStep_, false)) return false;
  }
  // TimeOption has already refused a written step of zero, so a value still at 0 here means that
  // step= was left out.
  if (patternStep_ <= 0.0) return Fail("pattern needs step=<time>");
  pattern_ = Pattern{};
  pattern_.name = std::string(pos[0]);
  // Each instrument starts again at time 0, and a '-' cannot reach back to a note of the previous
  // pattern, whose indices would be wrong in the new event list.
  laneCursor_.clear();
  laneHeld_.clear();
  block_ = Block::Pattern;
  blockLine_ = line_;
  return true;
}

// Adds one row of steps to the lane of one instrument. Rows for the same instrument follow on from
// each other, while rows for different instruments run side by side. With step 0.25 s, two rows of
// four steps last 2 s for one instrument but 1 s for two.
bool RecipeParser::PatternRow(const std::vector<std::string_view>& words) {
  size_t first = 0;
  // A first word that matches an instrument is taken as its name even when the pattern has a
  // default; otherwise it counts as the first step.
  int inst = FindInstrument(words[0]);
  if (inst >= 0) {
    first = 1;
  } else if (patternInstrument_ >= 0) {
    inst = patternInstrument_;
  } else if (ValidName(words[0]) && words[0].find('=') == std::string_view::npos) {
    return Fail("unknown instrument '" + std::string(words[0]) + "'");
  } else {
    return Fail("row names no instrument and the pattern has none");
  }
  std::vector<std::string_view> steps;
  std::vector<Option> opts;
  if (!SplitOptions(words, first, steps, opts)) return false;
  // The reference stays valid for the whole row, because no instrument can be added while a
  // pattern is open.
  const SynthInstrument& instrument = out_.instruments[static_cast<size_t>(inst)];
  double step = patternStep_;
  // The gate starts from the instrument's own value and gate= overrides it for this row; vel=
  // scales each step's velocity instead of replacing it.
  float vel = 1.0f, gate = instrument.gate, pan = 0.0f;
  for (const Option& o : opts) {
    bool ok = o.key == "step"   ? TimeOption(o, step, false)
              : o.key == "vel"  ? FloatOption(o, vel, 0.0f, 4.0f)
              : o.key == "gate" ? FloatOption(o, gate, 0.05f, 1.0f)
              : o.key == "pan"  ? FloatOption(o, pan, -1.0f, 1.0f)
                                : UnknownOption(o);
    if (!ok) return false;
  }
  // First use of a lane creates it at 0.0. References into a std::map stay valid when other keys
  // are added, so both can be held through the loop.
  double& cursor = laneCursor_[inst];
  std::vector<size_t>& held = laneHeld_[inst];
  for (std::string_view token : steps) {
    // A bar line is for the reader only and takes no time.
    if (token == "|") continue;
    // A rest lets go of the held notes, so a '-' straight after it is an error.
    if (token == ".") {
      held.clear();
      cursor += step;
      continue;
    }
    // Lengthens the last note, or all notes of the last chord, by this row's step. The held list
    // outlives the row, so the instrument's next row may begin with '-'.
    if (token == "-") {
      if (held.empty()) return Fail("'-' has no note to hold");
      for (size_t i : held) pattern_.events[i].length += step;
      cursor += step;
      continue;
    }
    float stepVel = vel;
    // Suffixes come off from the right: velocity first, then the slide target, and what remains is
    // split at '+'. With vel=0.8, the step x+o>P:0.5, P being some pitch, gives two notes that
    // both slide to P, x at velocity 0.4 and o at 0.2.
    size_t colon = token.rfind(':');
    if (colon != std::string_view::npos) {
      if (!ParseFloat(token.substr(colon + 1), stepVel) || stepVel < 0.0f || stepVel > 4.0f) {
        return Fail("bad velocity in '" + std::string(token) + "'");
      }
      stepVel *= vel;
      token = token.substr(0, colon);
    }
    std::optional<float> slideTo;
    size_t arrow = token.find('>');
    if (arrow != std::string_view::npos) {
      float to = 0.0f;
      if (!ParsePitch(token.substr(arrow + 1), to)) return Fail("bad slide target in '" + std::string(token) + "'");
      slideTo = to;
      token = token.substr(0, arrow);
    }
    // From here on '-' refers to this step. Indices are stored, not pointers, because push_back
    // may move the events.
    held.clear();
    while (!token.empty()) {
      size_t plus = token.find('+');
      // When no '+' is left, plus is npos and substr takes the whole rest, which makes this the
      // last part.
      std::string_view part = token.substr(0, plus);
      PatternEvent e;
      e.instrument = inst;
      e.offset = cursor;
      e.length = step;
      e.step = step;
      e.gate = gate;
      e.velocity = stepVel;
      e.pan = pan;
      // 'x' plays the instrument's own pitch and 'o' the same at half velocity. Both are tested
      // before ParsePitch gets to see the text.
      if (part == "x" || part == "o") {
        e.pitch = instrument.pitch;
        if (part == "o") e.velocity *= 0.5f;
      } else if (!ParsePitch(part, e.pitch)) {
        return Fail("bad step '" + std::string(part) + "'");
      }
      // Without a slide the target equals the pitch, so the note stays level.
      e.pitchTo = slideTo.value_or(e.pitch);
      held.push_back(pattern_.events.size());
      pattern_.events.push_back(e);
      token = plus == std::string_view::npos ? std::string_view{} : token.substr(plus + 1);
    }
    // Advances once per step and not once per note, so the notes of a chord share one offset.
    cursor += step;
  }
  return true;
}

// The longest lane sets the pattern's length and shorter ones stay silent until then: lanes of 1 s
// and 1.5 s give 1.5 s. A pattern made of rests alone is valid, as rests move the cursor too; one
// with no steps is not.
bool RecipeParser::PatternEnd() {
  for (const auto& [inst, cursor] : laneCursor_) pattern_.length = std::max(pattern_.length, cursor);
  if (pattern_.length <= 0.0) return Fail("pattern '" + pattern_.name + "' has no steps");
  patterns_.push_back(std::move(pattern_));
  block_ = Block::None;
  return true;
}

// Common path for notes from 'note' and 'track'. The cap matters for tracks, where repeat counts
// can turn a few lines into a huge number of notes. Notes from a track record the track's line,
// not the pattern row they came from.
bool RecipeParser::AddNote(const SynthNote& n) {
  if (out_.notes.size() >= 200000) return Fail("too many notes");
  out_.notes.push_back(n);
  noteLines_.push_back(line_);
  return true;
}

bool RecipeParser::Note(const std::vector<std::string_view>& pos, const std::vector<Option>& opts) {
  if (pos.size() != 2) return Fail("note needs an instrument and a pitch");
  SynthNote n;
  n.instrument = FindInstrument(pos[0]);
  if (n.instrument < 0) return Fail("unknown instrument '" + std::string(pos[0]) + "'");
  if (!ParsePitch(pos[1], n.pitch)) return Fail("bad pitch '" + std::string(pos[1]) + "'");
  // Set before the options are read, so the pitch is steady unless to= changes the target.
  n.pitchTo = n.pitch;
  bool hasDur = false;
  for (const Option& o : opts) {
    double t = 0.0;
    bool ok = true;
    if (o.key == "at") {
      ok = TimeOption(o, n.start);
    } else if (o.key == "dur") {
      ok = TimeOption(o, n.held, false);
      hasDur = true;
    } else if (o.key == "glide") {
      ok = TimeOption(o, t, false);
      n.glide = static_cast<float>(t);
    } else {
      ok = o.key == "to"    ? PitchOption(o, n.pitchTo)
           : o.key == "vel" ? FloatOption(o, n.velocity, 0.0f, 4.0f)
           : o.key == "pan" ? FloatOption(o, n.pan, -1.0f, 1.0f)
                            : UnknownOption(o);
    }
    if (!ok) return false;
  }
  // The flag is needed because a missing dur= could not be told apart from the struct's default by
  // looking at n.held.
  if (!hasDur) return Fail("note needs dur=<time>");
  return AddNote(n);
}

// Copies patterns out as notes in absolute seconds, one after the other. Each track has its own
// cursor, starting at at= or 0, so several tracks overlap instead of queueing. With a 2 s pattern
// a, 'track a*2 b at=1' starts a at 1 and 3, then b at 5.
bool RecipeParser::Track(const std::vector<std::string_view>& pos, const std::vector<Option>& opts) {
  double cursor = 0.0;
  for (const Option& o : opts) {
    if (o.key != "at") return UnknownOption(o);
    if (!TimeOption(o, cursor)) return false;
  }
  if (pos.empty()) return Fail("track needs at least one pattern");
  for (std::string_view item : pos) {
    int repeats = 1;
    size_t star = item.find('*');
    if (star != std::string_view::npos) {
      auto [ptr, ec] = std::from_chars(item.data() + star + 1, item.data() + item.size(), repeats);
      // The ptr test makes sure the whole suffix was a number, so 'a*3x' is refused; 'a*' already
      // fails in from_chars.
      if (ec != std::errc() || ptr != item.data() + item.size() || repeats < 1 || repeats > 256) {
        return Fail("bad repeat count in '" + std::string(item) + "'");
      }
      item = item.substr(0, star);
    }
    auto p = std::find_if(patterns_.begin(), patterns_.end(), [&](const Pattern& q) { return q.name == item; });
    if (p == patterns_.end()) return Fail("unknown pattern '" + std::string(item) + "'");
    for (int r = 0; r < repeats; ++r) {
      for (const PatternEvent& e : p->events) {
        SynthNote n;
        n.instrument = e.instrument;
        n.start = cursor + e.offset;
        // The gate shortens only the last step of a held note: three steps of 0.25 s at gate 0.8
        // give 0.75 - 0.05 = 0.70 s. The floor keeps tiny steps audible as notes: 0.02 s at gate
        // 0.05 would leave 1 ms and is raised to 2 ms.
        n.held = std::max(e.length - e.step * (1.0 - e.gate), 0.002);
        n.pitch = e.pitch;
        n.pitchTo = e.pitchTo;
        n.velocity = e.velocity;
        n.pan = e.pan;
        if (!AddNote(n)) return false;
      }
      cursor += p->length;
    }
  }
  return true;
}

// Checks that need the whole recipe. Each one points line_ at the statement to blame before it
// calls Fail.
bool RecipeParser::Finish() {
  if (block_ != Block::None) {
    line_ = blockLine_;
    return Fail(std::string(block_ == Block::Pattern ? "pattern" : "instrument") + " is not closed by 'end'");
  }
  // Sends are checked here and not in InstrumentStart, so 'echo' and 'reverb' may come after the
  // instruments that use them.
  for (size_t i = 0; i < out_.instruments.size(); ++i) {
    const SynthInstrument& inst = out_.instruments[i];
    line_ = instrumentLines_[i];
    if (inst.echoSend > 0.0f && !out_.echo.enabled) return Fail("instrument sends to echo but there is no 'echo'");
    if (inst.reverbSend > 0.0f && !out_.reverb.enabled)
      return Fail("instrument sends to reverb but there is no 'reverb'");
  }
  if (out_.notes.empty()) {
    line_ = std::max(line_, 1);
    return Fail("the recipe plays no notes");
  }
  if (const float seconds = RecipeLength(out_); seconds > kMaxSeconds) {
    // Point at the note that ends last (or at 'length', which cannot be too long by itself).
    size_t last = 0;
    for (size_t i = 1; i < out_.notes.size(); ++i) {
      // Compares the ends of the held parts, leaving release times out; on a tie the earlier note
      // is kept.
      if (out_.notes[i].start + out_.notes[i].held > out_.notes[last].start + out_.notes[last].held) last = i;
    }
    line_ = noteLines_[last];
    return Fail("the clip would last " + std::to_string(static_cast<int>(seconds)) + " s, more than " +
                std::to_string(static_cast<int>(kMaxSeconds)));
  }
  if (out_.IsLoop()) {
    for (size_t i = 0; i < out_.notes.size(); ++i) {
      // Starts are sums of many steps and can land a hair below the loop's end through rounding,
      // so anything within 1e-9 s of it counts as being on it. Only the start is tested here, not
      // where the note ends.
      if (out_.notes[i].start >= out_.loopLength - 1e-9) {
        line_ = noteLines_[i];
        return Fail("a note starts at or after the loop's end");
      }
    }
  }
  return true;
}

}  // namespace

// A new parser for each call, so tempo, patterns and line numbers never carry over from one recipe
// to the next.
bool ParseSoundRecipe(std::string_view text, SoundRecipe& out, std::string& error) {
  RecipeParser parser(out);
  return parser.Run(text, error);
}

}  // namespace engine
