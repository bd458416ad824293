// SPDX-License-Identifier: MIT
#pragma once
// The sound of the fireworks over a won level. Every firework asks for its sound as it bursts;
// this decides which it gets: all of them during the first seconds of a show, then fewer and
// fewer, so the panel sounds festive and then calm; never more than kFireworkVoices at once;
// and the three firework recipes in turn, at slightly different volumes, so no two neighbours
// sound alike. A show is a run of requests with no gap of a second or more; a new show (or a
// new engine) starts the count again. Deterministic: no random draw is taken.
namespace content::effects {

inline constexpr int kFireworkVoices = 3;

void PlayFireworkSound();

}  // namespace content::effects
