// SPDX-License-Identifier: MIT
#pragma once
// Our own turned copy: a picture scaled, turned about its centre and/or mirrored, blended
// straight into a 32-bit target's pixels, only inside a given rectangle. It stands in for the
// software renderer's turn, which resizes and turns the whole picture into a scratch surface
// every time it is drawn, however little of it is seen.
//
// The picture is sampled bilinearly (premultiplied, clamped at its edges), its rim faded over
// one target pixel, tinted by the colour and alpha mods, and blended over the target. All the
// arithmetic after the angle's sine and cosine is in integers, and the vector path (SSE2) and
// the portable one compute the same values: the same copy draws the same pixels on every
// machine and build, and any part of it drawn alone draws what the whole copy draws there.
// Main thread or any thread: it touches only the pixels it is given.
#include <SDL_rect.h>

#include <cstdint>

namespace engine {

struct TurnedCopy {
  const uint32_t* texels = nullptr;  // ARGB8888, the first texel of the picture (not premultiplied)
  int pitch = 0;                     // texels from one row of the picture to the next
  int srcW = 0, srcH = 0;            // the picture's size in texels
  int x = 0, y = 0;                  // the destination's top-left corner, before turning
  float w = 0, h = 0;                // the destination's size in target pixels
  double angle = 0;                  // degrees clockwise about the destination's centre
  bool flipH = false, flipV = false; // mirrored before the turn
  uint8_t r = 255, g = 255, b = 255, a = 255;  // colour and alpha mod
};

// The target pixels `copy` can change, widened a pixel for safety (may lie outside the target).
SDL_Rect TurnedCopyBounds(const TurnedCopy& copy);

// Blends `copy` into `pixels` (ARGB8888 or XRGB8888: four bytes a pixel, `pitchBytes` a row),
// touching only pixels inside `limit`, which must lie inside the target. `vector` false forces
// the portable path (for checking the two agree; where SSE2 is missing it is the only one).
void DrawTurnedCopy(const TurnedCopy& copy, uint32_t* pixels, int pitchBytes, const SDL_Rect& limit,
                    bool vector = true);

}  // namespace engine
