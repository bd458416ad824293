// SPDX-License-Identifier: MIT
// Renders a sound recipe to a 16-bit stereo WAV file, to check a sound by ear or spectrogram.
//
//   synth_preview <recipe.txt> [out.wav] [--repeat N] [--rate HZ] [--runs N] [--levels]
//
// Without out.wav the file is written next to the working directory as <recipe name>.wav.
// --repeat writes the clip N times back to back (to listen to a music loop's join).
// --runs renders N times and reports the fastest (render times on a busy machine are noisy).
// --levels also renders each instrument on its own and prints its RMS within the mix, to balance
// a recipe. Prints the length, render time, peak and RMS level.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/audio/Synth.h"

namespace {

void PutLe(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::string& path, const engine::SynthOutput& clip, int repeat) {
  std::ofstream f(path, std::ios::binary);
  if (!f) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2 * static_cast<size_t>(repeat));
  const uint32_t rate = static_cast<uint32_t>(clip.sampleRate);
  f.write("RIFF", 4);
  PutLe(f, 36 + dataBytes, 4);
  f.write("WAVEfmt ", 8);
  PutLe(f, 16, 4);
  PutLe(f, 1, 2);  // PCM
  PutLe(f, 2, 2);  // stereo
  PutLe(f, rate, 4);
  PutLe(f, rate * 4, 4);
  PutLe(f, 4, 2);
  PutLe(f, 16, 2);
  f.write("data", 4);
  PutLe(f, dataBytes, 4);
  for (int r = 0; r < repeat; ++r) {
    for (int16_t s : clip.samples) PutLe(f, static_cast<uint16_t>(s), 2);
  }
  return static_cast<bool>(f);
}

void Measure(const engine::SynthOutput& clip, double& peak, double& rms) {
  double sumSq = 0.0;
  peak = 0.0;
  for (int16_t s : clip.samples) {
    const double v = s / 32768.0;
    peak = std::max(peak, std::fabs(v));
    sumSq += v * v;
  }
  rms = std::sqrt(sumSq / static_cast<double>(std::max<size_t>(1, clip.samples.size())));
}

int Usage() {
  std::cerr << "usage: synth_preview <recipe.txt> [out.wav] [--repeat N] [--rate HZ] [--runs N] [--levels]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string in, out;
  int repeat = 1, rate = 44100, runs = 1;
  bool levels = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--repeat" || arg == "--rate" || arg == "--runs") && i + 1 < argc) {
      const int v = std::atoi(argv[++i]);
      (arg == "--repeat" ? repeat : arg == "--rate" ? rate : runs) = v;
    } else if (arg == "--levels") {
      levels = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (in.empty()) {
      in = arg;
    } else if (out.empty()) {
      out = arg;
    } else {
      return Usage();
    }
  }
  if (in.empty() || repeat < 1 || repeat > 100 || runs < 1 || runs > 1000 || rate < 8000 || rate > 192000)
    return Usage();
  if (out.empty()) {
    std::string base = in.substr(in.find_last_of('/') + 1);
    out = base.substr(0, base.rfind('.')) + ".wav";
  }

  std::ifstream file(in, std::ios::binary);
  if (!file) {
    std::cerr << "cannot read " << in << "\n";
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  engine::SoundRecipe recipe;
  std::string error;
  if (!engine::ParseSoundRecipe(text.str(), recipe, error)) {
    std::cerr << in << ": " << error << "\n";
    return 1;
  }

  engine::SynthOutput clip;
  double bestMs = 1e30;
  for (int r = 0; r < runs; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    clip = engine::RenderSoundRecipe(recipe, rate);
    const auto t1 = std::chrono::steady_clock::now();
    bestMs = std::min(bestMs, std::chrono::duration<double, std::milli>(t1 - t0).count());
  }

  auto db = [](double v) { return v > 0.0 ? 20.0 * std::log10(v) : -200.0; };
  double peak = 0.0, rms = 0.0;
  Measure(clip, peak, rms);
  std::printf("%s: %.3f s%s, %zu notes, rendered in %.1f ms, peak %.2f dBFS, RMS %.2f dBFS\n", in.c_str(),
              static_cast<double>(engine::RecipeLength(recipe)), recipe.IsLoop() ? " loop" : "", recipe.notes.size(),
              bestMs, db(peak), db(rms));

  if (levels) {
    // Solo each instrument; scale its RMS by the full mix's gain over its own.
    for (size_t i = 0; i < recipe.instruments.size(); ++i) {
      engine::SoundRecipe solo = recipe;
      for (size_t j = 0; j < solo.instruments.size(); ++j) {
        if (j != i) solo.instruments[j].volume = 0.0f;
      }
      const engine::SynthOutput s = engine::RenderSoundRecipe(solo, rate);
      double soloPeak = 0.0, soloRms = 0.0;
      Measure(s, soloPeak, soloRms);
      const double scale = s.mixGain > 0.0f ? clip.mixGain / s.mixGain : 0.0;
      std::printf("  %-12s RMS %6.1f dBFS  peak %6.1f dBFS\n", recipe.instruments[i].name.c_str(), db(soloRms * scale),
                  db(soloPeak * scale));
    }
  }

  if (!WriteWav(out, clip, repeat)) {
    std::cerr << "cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
