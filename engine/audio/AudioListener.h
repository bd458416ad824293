// SPDX-License-Identifier: MIT
#pragma once
// The master volume of the engine's audio (0..1, a factor over every sound; starts at 1).
namespace engine {

class AudioListener {
 public:
  static void SetVolume(float volume);
  static float GetVolume();
};

}  // namespace engine
