#pragma once
// What is drawn over every screen and kept across screen loads: the frame-rate read-out
// (FPSDisplay, shown with --fps or F3). Every screen's builder makes sure it exists.
namespace engine {
class Engine;
}

namespace content::overlay {

void Ensure(engine::Engine& engine);

}  // namespace content::overlay
