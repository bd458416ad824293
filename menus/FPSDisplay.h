// SPDX-License-Identifier: MIT
#pragma once
// A frame-rate read-out on a UI label: every updateInterval seconds it shows the average of
// (time scale / frame time) over the frames since the last read-out, as "59.94 FPS", in red
// below 10, yellow below 30 and green otherwise. Frame times are the machine's own (wall
// clock), not the game's fixed step. F3 shows and hides it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UIText;
}

class FPSDisplay : public engine::Component {
 public:
  // Whether read-outs are shown; --fps sets it at start, F3 flips it. Lasts for the run.
  static inline bool shown = false;

  float updateInterval = 0.5f;
  float accum = 0;
  int frames = 0;
  float timeleft = 0;

  void Start() override;
  void Update() override;
  // One frame that lasted `frameSeconds` at `timeScale`; the step Update takes.
  void Tick(float frameSeconds, float timeScale = 1.f);

  static std::string Format(float fps);

 private:
  engine::Ref<engine::UIText> uitext;
};
