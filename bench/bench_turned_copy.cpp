// SPDX-License-Identifier: MIT
// Our own turned copy, per target pixel it covers: a 96-texel bubble-sized picture turned and
// drawn at 1.5 times its size (as the window draws the board's art), in the vector and the
// portable path, and an unturned scaled copy (a panel popping in).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/render/TurnedCopy.h"

using namespace engine;

namespace {

void Run(benchmark::State& state, double angle, float scale, bool vector) {
  constexpr int kTexels = 96, kTarget = 256;
  std::vector<uint32_t> texels(kTexels * kTexels);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<uint32_t>(i * 2654435761u) | 0x80000000u;
  std::vector<uint32_t> target(kTarget * kTarget, 0xff204060u);
  TurnedCopy copy;
  copy.texels = texels.data();
  copy.pitch = kTexels;
  copy.srcW = copy.srcH = kTexels;
  copy.w = copy.h = kTexels * scale;
  copy.x = copy.y = static_cast<int>((kTarget - copy.w) / 2);
  copy.angle = angle;
  for (auto _ : state) {
    DrawTurnedCopy(copy, target.data(), kTarget * 4, {0, 0, kTarget, kTarget}, vector);
    benchmark::DoNotOptimize(target.data());
    copy.angle += 0.25;
  }
  // The pixels the picture covers (its area; the turn keeps it).
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(copy.w * copy.h));
}

void BM_TurnedCopy(benchmark::State& state) { Run(state, 17, 1.5f, true); }
BENCHMARK(BM_TurnedCopy)->Unit(benchmark::kMicrosecond);

void BM_TurnedCopyPortable(benchmark::State& state) { Run(state, 17, 1.5f, false); }
BENCHMARK(BM_TurnedCopyPortable)->Unit(benchmark::kMicrosecond);

void BM_ScaledCopy(benchmark::State& state) {
  // Unturned: the angle stays 0 (the loop's step turns it a quarter degree; undo that).
  constexpr int kTexels = 96, kTarget = 256;
  std::vector<uint32_t> texels(kTexels * kTexels, 0xffa0c0e0u);
  std::vector<uint32_t> target(kTarget * kTarget, 0xff204060u);
  TurnedCopy copy;
  copy.texels = texels.data();
  copy.pitch = kTexels;
  copy.srcW = copy.srcH = kTexels;
  copy.w = copy.h = 211;
  copy.x = copy.y = 20;
  for (auto _ : state) {
    DrawTurnedCopy(copy, target.data(), kTarget * 4, {0, 0, kTarget, kTarget});
    benchmark::DoNotOptimize(target.data());
  }
  state.SetItemsProcessed(state.iterations() * 211 * 211);
}
BENCHMARK(BM_ScaledCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
