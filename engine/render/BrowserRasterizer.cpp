// SPDX-License-Identifier: MIT
#include "engine/render/BrowserRasterizer.h"

#include <unordered_map>
#include <utility>

#include "engine/render/ArtRasterizer.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(void, tovelin_art_rasterize, (int ticket, const char* svgPtr, int svgLength, int setViewBox, double viewW,
                                    double viewH, int width, int height), {
  // 1: not an SVG document, 2: the browser could not draw it, 3: anything else (in the console).
  const fail = (code, error) => {
    if (error) console.warn("tovelin: art not drawn:", error);
    Module._tovelin_art_failed(ticket, code);
  };
  let url = null;
  try {
    const text = UTF8ToString(svgPtr, svgLength);
    // Drawn at exactly the target size with the drawing stretched over it, as on the desktop:
    // the root element's size attributes are set in its start tag (a text edit: parsing and
    // writing out the whole document cost more than drawing it).
    // No backslash or quote inside the strings here: this code passes through the C
    // preprocessor and the build's metadata, which do not agree on escapes. Patterns are built
    // from character codes instead.
    const bs = String.fromCharCode(92), dq = String.fromCharCode(34), sq = String.fromCharCode(39);
    const open = new RegExp("<svg" + bs + "b[^>]*>").exec(text);
    if (!open) {
      fail(1);
      return;
    }
    const quoted = "(" + dq + "[^" + dq + "]*" + dq + "|" + sq + "[^" + sq + "]*" + sq + ")";
    const attribute = (name) => new RegExp(bs + "s" + name + bs + "s*=" + bs + "s*" + quoted, "g");
    const set = (name, value) => " " + name + "=" + dq + value + dq;
    let tag = open[0].replace(attribute("width"), "").replace(attribute("height"), "")
                     .replace(attribute("preserveAspectRatio"), "");
    let size = set("width", width) + set("height", height) + set("preserveAspectRatio", "none");
    if (setViewBox) {
      tag = tag.replace(attribute("viewBox"), "");
      size += set("viewBox", "0 0 " + viewW + " " + viewH);
    }
    tag = "<svg" + size + tag.slice(4);
    const svg = text.slice(0, open.index) + tag + text.slice(open.index + open[0].length);
    url = URL.createObjectURL(new Blob([svg], { type: "image/svg+xml" }));
  } catch (e) {
    fail(3, e);
    return;
  }
  const image = new Image();
  image.decoding = "async";
  image.onload = () => {
    URL.revokeObjectURL(url);
    try {
      const canvas = typeof OffscreenCanvas === "function" ? new OffscreenCanvas(width, height)
                                                           : Object.assign(document.createElement("canvas"), { width, height });
      const context = canvas.getContext("2d", { willReadFrequently: true });
      context.drawImage(image, 0, 0, width, height);
      const rgba = context.getImageData(0, 0, width, height).data;
      const at = Module._tovelin_art_buffer(ticket);
      if (!at) return;  // the request was dropped meanwhile
      HEAPU8.set(rgba, at);
      Module._tovelin_art_filled(ticket);
    } catch (e) {
      fail(3, e);
    }
  };
  image.onerror = () => {
    URL.revokeObjectURL(url);
    fail(2);
  };
  image.src = url;
});
// clang-format on

namespace {

struct Request {
  std::shared_ptr<const std::string> svg;  // alive until the browser has read it
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  engine::art::BrowserRasterDone done;
};

std::unordered_map<int, Request>& Requests() {
  static std::unordered_map<int, Request> requests;
  return requests;
}

}  // namespace

// Where the browser puts the RGBA bytes of a finished request; null when it is unknown.
extern "C" EMSCRIPTEN_KEEPALIVE void* tovelin_art_buffer(int ticket) {
  auto it = Requests().find(ticket);
  if (it == Requests().end()) return nullptr;
  Request& r = it->second;
  r.pixels.assign(static_cast<size_t>(r.width) * static_cast<size_t>(r.height), 0);
  return r.pixels.data();
}

extern "C" EMSCRIPTEN_KEEPALIVE void tovelin_art_filled(int ticket) {
  auto it = Requests().find(ticket);
  if (it == Requests().end()) return;
  Request r = std::move(it->second);
  Requests().erase(it);
  // RGBA bytes read as little-endian words are 0xAABBGGRR: swap red and blue.
  for (uint32_t& p : r.pixels) {
    if ((p >> 24) == 0) {
      p = 0;
      continue;
    }
    p = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
  }
  engine::art::BleedEdges(r.pixels.data(), r.width, r.height);
  r.done(true, std::move(r.pixels), {});
}

extern "C" EMSCRIPTEN_KEEPALIVE void tovelin_art_failed(int ticket, int code) {
  auto it = Requests().find(ticket);
  if (it == Requests().end()) return;
  Request r = std::move(it->second);
  Requests().erase(it);
  r.done(false, {},
         code == 1   ? "not an SVG document"
         : code == 2 ? "the browser could not draw it"
                     : "the browser failed while drawing it (see the console)");
}
#endif

namespace engine::art {

bool BrowserRasterizerAvailable() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

void RasterizeInBrowser(std::shared_ptr<const std::string> svg, bool hasViewBox, double intrinsicW, double intrinsicH,
                        int width, int height, BrowserRasterDone done) {
  if (width <= 0 || height <= 0) {
    done(false, {}, "empty size");
    return;
  }
#ifdef __EMSCRIPTEN__
  static int nextTicket = 1;
  const int ticket = nextTicket++;
  const std::string& text = *svg;
  const bool setViewBox = !hasViewBox && intrinsicW > 0 && intrinsicH > 0;
  Requests().emplace(ticket, Request{std::move(svg), width, height, {}, std::move(done)});
  tovelin_art_rasterize(ticket, text.data(), static_cast<int>(text.size()), setViewBox ? 1 : 0, intrinsicW, intrinsicH,
                        width, height);
#else
  (void)svg, (void)hasViewBox, (void)intrinsicW, (void)intrinsicH;
  done(false, {}, "no browser to draw it");
#endif
}

}  // namespace engine::art
