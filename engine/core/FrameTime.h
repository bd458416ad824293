// SPDX-License-Identifier: MIT
#pragma once
// The game clock's tick: every frame lasts exactly this much game time, whatever the display
// does, so per-frame motion is the same on every machine.
namespace engine {

constexpr float kFrameTime = 1.f / 60.f;
constexpr int kFramesPerSecond = 60;

}  // namespace engine
