// SPDX-License-Identifier: MIT
#pragma once
// What is drawn over every screen and kept across screen loads: the frame-rate read-out
// (FPSDisplay, shown with --fps or F3) and the notice that progress cannot be saved
// (SaveNotice). Every screen's builder makes sure it exists.
namespace engine {
class Engine;
}

namespace content::overlay {

void Ensure(engine::Engine& engine);

}  // namespace content::overlay
