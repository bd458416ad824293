// SPDX-License-Identifier: MIT
// Sound synthesiser: turns a text recipe into a stereo 16-bit clip.
//
// Every sound of the game is made from a recipe in assets/sounds/ when the game starts, so no
// recorded audio is ever shipped. The synthesiser uses only the standard library, is deterministic
// (noise comes from the recipe's seed) and is fast enough to render all clips on a worker thread
// while the first screen loads.
//
// ---------------------------------------------------------------------------------------------
// Recipe format
// ---------------------------------------------------------------------------------------------
// Plain text, one statement per line. Words are separated by blanks; a word starting with '#'
// starts a comment (so C#5 is still a note). Options are key=value. An unknown statement,
// option, waveform, instrument or pattern is an error that names its line.
//
// Values
//   time    0.25 (seconds), 250ms, 2beat, 1/2beat, 4bar (beats and bars use the tempo and
//           meter in force at that line; "beats" and "bars" are accepted too)
//   pitch   a note name: letter, optional # or b, octave -1..9 (A4 = 440 Hz, C4 = middle C),
//           or Hz: 523.3hz
//   level   linear amplitude, 1 = full;   pan  -1 left .. 0 centre .. 1 right
//
// Whole-recipe statements
//   tempo <bpm>                 default 120
//   meter <beats per bar>       default 4
//   seed <integer>              seeds every noise and crackle layer (default 1)
//   peak <dBFS>                 the finished mix is normalised so its loudest sample sits at this
//                               level (default -3)
//   drive <dB>                  how hard the loudest peak is pushed into the soft clipper before
//                               the mix is normalised: -3 (default) rounds it by a fraction of a
//                               dB and leaves tones clean, 0 limits the top few dB of the peaks
//   length <time>               fixed length of an effect; without it the clip lasts until the
//                               last note has ended and the echo/reverb tails are 45-50 dB down
//                               (a clip lasts at most 120 s)
//   loop <time>                 makes the recipe a music loop of exactly this length: everything
//                               that rings past the end (releases, echoes, reverb) wraps round to
//                               the start, so the clip repeats without a seam
//   echo <time> [feedback=0.35] [lowpass=5000] [level=1]      ping-pong echo bus
//   reverb [decay=1.5] [size=1] [lowpass=6000] [level=1]      small room/hall bus (decay = RT60)
//
// Instruments (define before use)
//   instrument <name> [volume=1] [pan=0] [echo=0] [reverb=0] [gate=1] [pitch=C4]
//     osc <wave> [options]      one line per layer; wave: sine triangle square saw noise crackle
//     ...
//   end
//   volume scales the instrument, echo/reverb are its send levels to the buses, gate is the
//   fraction of a pattern step the key is held, pitch is the note used by 'x' steps.
//   osc options
//     level=1  ratio=1 (multiple of the note's frequency)  detune=<cents>  hz=<fixed frequency>
//     duty=0.5 (square)   density=300 (crackle hits per second)   pan=<offset from the note's>
//     adsr=<attack>,<decay>,<sustain level>,<release>  (or attack= decay= sustain= release=)
//                         decay and release are exponential curves that land exactly on their
//                         target; attack is at least 1 ms and release 3 ms, so notes never click
//     delay=<time>        the layer starts this long after the note
//     pitchenv=<semitones>,<time>   the layer starts this far off the note and slides back
//     vibrato=<Hz>,<semitones>[,<delay>]
//     lowpass=<cutoff>[><cutoff>]  highpass=<cutoff>[><cutoff>]  q=0.707  sweep=<time>
//                         a cutoff is Hz (2000) or a multiple of the note's frequency (4x);
//                         with '>' it moves exponentially from the first to the second value
//                         over sweep (default: the time the key is held)
//
// Events
//   note <instrument> <pitch> at=<time> dur=<time> [to=<pitch>] [glide=<time>] [vel=1] [pan=0]
//     dur is how long the key is held (the release follows); to= slides the pitch (in
//     semitones, linearly) over glide (default: dur)
//   pattern <name> step=<time> [<instrument>]
//     [<instrument>] [step=..] [vel=1] [gate=..] [pan=0] <steps...>
//     ...
//   end
//     steps   C5 a note, C5+E5+G5 a chord, x the instrument's own pitch, o a ghost hit (vel 0.5),
//             '-' holds the previous step's notes one step longer, '.' rests, '|' is a bar line
//             for the eye. A suffix :0.6 sets the velocity, >E5 slides to that pitch.
//     A row without an instrument uses the pattern's. Rows of one instrument follow each other;
//     rows of different instruments play together. The pattern lasts as long as its longest row.
//   track [at=<time>] <pattern>[*<repeats>] ...    plays patterns one after another
//
// Mixing: every note is its own voice (nothing is cut off by the next note), the voices are
// summed, the buses added, DC removed, the mix soft-clipped and normalised to 'peak'. An
// effect's last 5 ms fade to silence (40 ms when 'length' cuts it).
//
// Example
//   tempo 96
//   loop 2bar
//   instrument pluck volume=0.5 gate=0.8
//     osc square duty=0.3 adsr=0.003,0.3,0.2,0.1 lowpass=6x>2x sweep=0.2
//   end
//   instrument kick pitch=C2
//     osc sine hz=55 adsr=0.001,0.25,0,0.05 pitchenv=18,0.05
//   end
//   pattern verse step=1/2beat pluck
//     C5 - E5 G5 . E5 D5 . | C5 - - . G4 . . .
//     kick x . . . x . . . | x . . . x . x .
//   end
//   track verse
// ---------------------------------------------------------------------------------------------
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Changes whenever the same recipe would render different samples (a cache of rendered clips
// must include it in its key).
inline constexpr uint32_t kSynthVersion = 1;

enum class SynthWave { Sine, Triangle, Square, Saw, Noise, Crackle };

// A cutoff that is off (hz 0), fixed, or a multiple of the note's frequency; it may move.
struct SynthCutoff {
  float from = 0.0f;
  float to = 0.0f;  // equal to from when it does not move
  bool fromKeyTracked = false;
  bool toKeyTracked = false;
  bool Active() const { return from > 0.0f; }
};

// One layer of an instrument.
struct SynthOscillator {
  SynthWave wave = SynthWave::Sine;
  float level = 1.0f;
  float ratio = 1.0f;
  float detuneCents = 0.0f;
  float fixedHz = 0.0f;  // > 0: plays this frequency whatever the note
  float duty = 0.5f;
  float density = 300.0f;
  float pan = 0.0f;
  float attack = 0.005f;
  float decay = 0.2f;
  float sustain = 1.0f;
  float release = 0.05f;
  float delay = 0.0f;
  float pitchEnvSemitones = 0.0f;
  float pitchEnvTime = 0.0f;
  float vibratoHz = 0.0f;
  float vibratoSemitones = 0.0f;
  float vibratoDelay = 0.0f;
  SynthCutoff lowpass;
  SynthCutoff highpass;
  float q = 0.707f;
  float sweep = -1.0f;  // < 0: over the held time
};

struct SynthInstrument {
  std::string name;
  std::vector<SynthOscillator> oscillators;
  float volume = 1.0f;
  float pan = 0.0f;
  float echoSend = 0.0f;
  float reverbSend = 0.0f;
  float gate = 1.0f;
  float pitch = 60.0f;  // MIDI note used by 'x' steps
};

// One played note, after patterns and tracks have been laid out.
struct SynthNote {
  int instrument = 0;
  double start = 0.0;   // seconds
  double held = 0.1;    // seconds the key is down; the release follows
  float pitch = 60.0f;  // MIDI note number, fractional allowed
  float pitchTo = 60.0f;
  float glide = -1.0f;  // seconds for the slide to pitchTo; < 0: over the held time
  float velocity = 1.0f;
  float pan = 0.0f;
};

struct SynthEcho {
  bool enabled = false;
  float time = 0.3f;
  float feedback = 0.35f;
  float lowpass = 5000.0f;
  float level = 1.0f;
};

struct SynthReverb {
  bool enabled = false;
  float decay = 1.5f;
  float size = 1.0f;
  float lowpass = 6000.0f;
  float level = 1.0f;
};

struct SoundRecipe {
  std::vector<SynthInstrument> instruments;
  std::vector<SynthNote> notes;
  double loopLength = 0.0;   // > 0: a seamless music loop of this many seconds
  double fixedLength = 0.0;  // > 0: an effect cut (with a fade) to this length
  uint32_t seed = 1;
  float peakDb = -3.0f;
  float driveDb = -3.0f;
  SynthEcho echo;
  SynthReverb reverb;

  bool IsLoop() const { return loopLength > 0.0; }
};

struct SynthOutput {
  std::vector<int16_t> samples;  // interleaved stereo, left first
  int sampleRate = 44100;
  // Overall gain from the raw sum of the voices to the output (full scale = 1), so a tool can
  // compare the levels of instruments rendered on their own.
  float mixGain = 0.0f;
  size_t FrameCount() const { return samples.size() / 2; }
};

// Parses a recipe. On a malformed one returns false and sets `error` to "line N: what is wrong";
// `out` is then unspecified.
bool ParseSoundRecipe(std::string_view text, SoundRecipe& out, std::string& error);

// Length in seconds of the rendered clip, known without rendering it. The rendered clip has
// round(RecipeLength * sampleRate) frames.
float RecipeLength(const SoundRecipe& r);

// Renders the whole clip. The same recipe and rate always give the same samples. The rate must
// be 8000..384000 Hz (anything else gives an empty clip).
SynthOutput RenderSoundRecipe(const SoundRecipe& r, int sampleRate = 44100);

// The same rendering a slice at a time, for a caller that must not stop for the whole of it (a
// page's only thread, between frames): each Step does one part (the buffers, one note, the echo,
// the reverb, the output) and says whether there is more; Take then gives RenderSoundRecipe's
// output, sample for sample. `r` must outlive the render.
class SoundRender {
 public:
  SoundRender(const SoundRecipe& r, int sampleRate = 44100);
  ~SoundRender();
  SoundRender(const SoundRender&) = delete;
  SoundRender& operator=(const SoundRender&) = delete;
  // One slice; false once the clip is finished.
  bool Step();
  // The finished clip (call once Step has said false).
  SynthOutput Take();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace engine
