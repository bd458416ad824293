// SPDX-License-Identifier: MIT
// Sound synthesis at start-up, one core. Targets: every effect together well under 50 ms;
// each 32 s music loop under about 300 ms.
//   AllEffects       parse and render every sfx*.txt recipe in assets/sounds
//   MusicLoop/menu   parse and render menuMusic.txt
//   MusicLoop/game   parse and render gameMusic.txt
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Synth.h"

namespace {

// A set, non-empty TOVELIN_ASSETS wins; an empty value counts as unset, so the path never becomes
// a bare "/sounds".
std::string SoundsDir() {
  if (const char* env = std::getenv("TOVELIN_ASSETS"); env && *env) return std::string(env) + "/sounds";
  return std::string(TOVELIN_SOURCE_DIR) + "/assets/sounds";
}

// A file that cannot be opened yields an empty string and no error, so trouble shows up only in
// what the caller does with the text.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Parsing is part of the timed work. False means the text did not parse or rendered to no samples.
bool RenderText(const std::string& text) {
  engine::SoundRecipe recipe;
  std::string error;
  if (!engine::ParseSoundRecipe(text, recipe, error)) return false;
  const engine::SynthOutput out = engine::RenderSoundRecipe(recipe);
  benchmark::DoNotOptimize(out.samples.data());
  return !out.samples.empty();
}

void AllEffects(benchmark::State& state) {
  std::vector<std::string> texts;
  for (const auto& entry : std::filesystem::directory_iterator(SoundsDir())) {
    // rfind with start 0 tests the prefix alone: "sfxA.txt" is taken, "my_sfx.txt" is not. Reading
    // here keeps disk access out of the timed loop.
    if (entry.path().filename().string().rfind("sfx", 0) == 0) texts.push_back(ReadFile(entry.path()));
  }
  if (texts.empty()) {
    state.SkipWithError("no effect recipes found");
    return;
  }
  for (auto _ : state) {
    for (const std::string& text : texts) {
      if (!RenderText(text)) {
        state.SkipWithError("an effect recipe does not render");
        return;
      }
    }
  }
  // One iteration renders the whole set, so the reported time divided by this count is the mean
  // cost per effect.
  state.counters["effects"] = static_cast<double>(texts.size());
}
BENCHMARK(AllEffects)->Unit(benchmark::kMillisecond);

// The file is read once, before timing.
void MusicLoop(benchmark::State& state, const char* file) {
  const std::string text = ReadFile(std::filesystem::path(SoundsDir()) / file);
  for (auto _ : state) {
    if (!RenderText(text)) {
      state.SkipWithError("the music recipe does not render");
      return;
    }
  }
}
BENCHMARK_CAPTURE(MusicLoop, menu, "menuMusic.txt")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MusicLoop, game, "gameMusic.txt")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
