// SPDX-License-Identifier: MIT
#include "menus/FPSDisplay.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/UIText.h"

// Averages the frame rate over an interval and writes it to a label: Update feeds each frame's
// real duration to Tick, which gathers until the interval runs out, then writes and starts afresh.
std::string FPSDisplay::Format(float fps) { return fmt::format("{:.2f} FPS", fps); }

void FPSDisplay::Start() {
  uitext = gameObject()->GetComponent<engine::UIText>();
  timeleft = updateInterval;
}

void FPSDisplay::Update() {
  engine::Engine& e = gameObject()->engine();
  if (e.input().GetKeyDown(engine::Key::F3)) shown = !shown;
  if (uitext) uitext->SetEnabled(shown);
  Tick(e.realDeltaTime());
}

void FPSDisplay::Tick(float frameSeconds, float timeScale) {
  if (frameSeconds <= 0) return;  // two frames in the same clock tick say nothing of the rate
  timeleft -= frameSeconds;
  // Rates are summed, not times: frames of 0.01 s and 0.03 s read (100 + 33.3) / 2 = 66.7.
  accum += timeScale / frameSeconds;
  ++frames;
  if (timeleft > 0) return;
  const float fps = accum / static_cast<float>(frames);
  if (uitext) {
    uitext->text = Format(fps);
    if (fps < 10) uitext->color = engine::Color::Hex(0xff4040);
    else if (fps < 30) uitext->color = engine::Color::Hex(0xffd23c);
    else uitext->color = engine::Color::Hex(0x50e050);
  }
  accum = 0;
  frames = 0;
  timeleft = updateInterval;
}
