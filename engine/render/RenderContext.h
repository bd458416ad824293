// SPDX-License-Identifier: MIT
#pragma once
// What a renderer component needs while a frame is drawn. Built by RenderSystem for each
// render; components receive it in their Draw() and must not keep it.
#include "engine/core/Math.h"

struct SDL_Renderer;

namespace engine {

class Engine;
class ArtCache;
class Painter;
class TextCache;

struct RenderContext {
  Engine& engine;
  SDL_Renderer* renderer;
  Painter& painter;
  ArtCache& art;
  TextCache& text;
  // The first pass of an offscreen render only asks for art (nothing is drawn).
  bool prefetch = false;
  // Drawing for the window: flat art may be drawn as filled rectangles, and pictures not made
  // yet are counted in `artMissing` (offscreen renders draw every picture from its texture,
  // and wait for them).
  bool window = false;
  int artMissing = 0;
  // World units -> target pixels through the main camera.
  Affine2D worldToPixels;
  // UI reference units (origin at the canvas's bottom-left, y up) -> target pixels.
  Affine2D canvasToPixels;
  Rect viewport;
};

}  // namespace engine
