// SPDX-License-Identifier: MIT
#pragma once
// SVG -> pixels, the part of the art pipeline that runs on worker threads. Everything here is
// free of engine state and safe to call from any thread (each call uses its own librsvg handle
// and cairo surface).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::art {

// The drawing's own size in SVG user units: the root element's viewBox when it has one, else
// its width/height attributes. `found` is false when neither can be read.
struct SvgSize {
  bool found = false;
  bool fromViewBox = false;  // else from width/height
  double width = 1, height = 1;
};
// A quick scan of the root <svg> start tag (no full parse): cheap enough for the main thread.
SvgSize ScanSvgSize(std::string_view svgText);

// Renders the whole document stretched to exactly width x height pixels into `out` as
// straight-alpha 0xAARRGGBB (SDL_PIXELFORMAT_ARGB8888). On failure returns false and says why
// in `error` (the file is not SVG, librsvg refused it, ...).
bool RasterizeSvg(std::string_view svgText, int width, int height, std::vector<uint32_t>& out, std::string& error);

// cairo's ARGB32 is premultiplied; SDL blends straight alpha.
void Unpremultiply(uint32_t* pixels, size_t count);
// Gives fully transparent pixels the colour of their visible neighbours, so linear filtering
// at a sprite's edge does not pull in black.
void BleedEdges(uint32_t* pixels, int width, int height);

}  // namespace engine::art
