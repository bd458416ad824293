// SPDX-License-Identifier: MIT
// The value syntax of sound recipes (numbers, times, pitches, cutoffs, names); see Synth.h for
// the format. Internal to engine/audio.
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/Synth.h"

namespace engine::synth {

// Splits a line into blank-separated words; a word starting with '#' ends the line.
std::vector<std::string_view> SplitWords(std::string_view line);

// A finite number making up the whole of `s` (a leading "+" is allowed).
bool ParseNumber(std::string_view s, double& out);
bool ParseFloat(std::string_view s, float& out);
// Comma-separated numbers.
bool ParseList(std::string_view s, std::vector<double>& out);

// "C4", "F#5", "Bb3" (A4 = MIDI 69) or "440hz"; the result is a (fractional) MIDI note number.
bool ParsePitch(std::string_view s, float& midi);

// "2000", "4x" (times the note's frequency) or "from>to".
bool ParseCutoff(std::string_view s, SynthCutoff& c);

// A time: seconds, "ms", "beat(s)" or "bar(s)" at the given tempo and meter; "1/2beat" allowed.
bool ParseTime(std::string_view s, double tempo, int meter, double& seconds);

// Instrument and pattern names: a lower-case letter, then letters, digits or '_'; not "x" or "o".
bool ValidName(std::string_view s);

}  // namespace engine::synth
