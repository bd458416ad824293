// SPDX-License-Identifier: MIT
#pragma once
// SVG -> pixels by the browser, for the game in a web page (an emscripten build), where there
// is no librsvg: the document goes into an Image from a Blob, is drawn into an OffscreenCanvas
// of the target size and read back with getImageData. It is the page's counterpart of
// RasterizeSvg (ArtRasterizer.h) and gives the same result: the whole document stretched to
// exactly width x height, straight-alpha 0xAARRGGBB pixels, fully transparent ones black with
// their edge bled (BleedEdges). The canvas keeps its pixels premultiplied and getImageData
// divides them out with rounding, which is what Unpremultiply does to cairo's pixels.
//
// The browser answers later: `done` runs on the main thread between frames, once, with the
// pixels or with the reason it failed. Main thread only. On the desktop nothing here is built
// to do anything: Available() is false and a request fails at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::art {

using BrowserRasterDone = std::function<void(bool ok, std::vector<uint32_t> pixels, std::string error)>;

// The browser can rasterise (a page build).
bool BrowserRasterizerAvailable();

// `svg` is the document's text; `hasViewBox` false with `intrinsicW/H` > 0 when its own size
// comes from width/height only (so the stretch keeps the desktop's meaning).
void RasterizeInBrowser(std::shared_ptr<const std::string> svg, bool hasViewBox, double intrinsicW, double intrinsicH,
                        int width, int height, BrowserRasterDone done);

}  // namespace engine::art
