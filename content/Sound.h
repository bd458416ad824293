// SPDX-License-Identifier: MIT
#pragma once
// The sound registry asset of the game: every effect and music clip, and the music fade.
#include <memory>

class BaseManager;

namespace content::sound {

// A registry filled from the engine's clip library. The first one registered stays for the
// run (ObjectInitialize registers it when a screen that carries it is loaded).
std::shared_ptr<BaseManager> MakeRegistry();

}  // namespace content::sound
