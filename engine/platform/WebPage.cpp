// SPDX-License-Identifier: MIT
#include "engine/platform/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(void, tovelin_page_saved, (), {
  if (typeof Module.tovelinSaved === "function") Module.tovelinSaved();
});
EM_JS(void, tovelin_page_first_frame, (), {
  if (typeof Module.tovelinFirstFrame === "function") Module.tovelinFirstFrame();
});
EM_JS(void, tovelin_page_ended, (int code), {
  if (typeof Module.tovelinEnded === "function") Module.tovelinEnded(code);
});
EM_JS(void, tovelin_page_fullscreen, (int on), {
  if (typeof Module.tovelinFullscreen === "function") {
    Module.tovelinFullscreen(!!on);
    return;
  }
  // Browsers grant full screen shortly after a tap or a key only, which is when the game asks.
  const doc = document;
  if (on && !doc.fullscreenElement && doc.documentElement.requestFullscreen) {
    doc.documentElement.requestFullscreen().catch(() => {});
  } else if (!on && doc.fullscreenElement && doc.exitFullscreen) {
    doc.exitFullscreen().catch(() => {});
  }
});
EM_JS(int, tovelin_page_audio_ready, (), {
  return typeof Module.tovelinAudioReady !== "function" || Module.tovelinAudioReady() ? 1 : 0;
});
// One ImageData the size of the frame, kept: each changed rectangle is copied into it, made
// opaque, and put on the canvas by itself (putImageData's dirty rectangle), so a frame that
// changed a little costs a little. The ImageData always holds the whole current frame: a canvas
// cleared by a change of its size attributes (SDL and the page set them on a resize, even to the
// same size) is given all of it back at once.
EM_JS(int, tovelin_page_show_frame, (const void* pixels, int width, int height, int pitch, const int* rects,
                                     int count), {
  const canvas = Module.canvas;
  const context = canvas && canvas.getContext("2d");
  if (!context) return 0;
  let shown = Module.tovelinShown;
  if (!shown || shown.context !== context || shown.image.width !== width || shown.image.height !== height) {
    if (shown) shown.watch.disconnect();
    const image = context.createImageData(width, height);
    const watch = new MutationObserver(() => {
      if (canvas.width === width && canvas.height === height) context.putImageData(image, 0, 0);
    });
    watch.observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });
    shown = Module.tovelinShown = { context, image, watch, words: new Uint32Array(image.data.buffer) };
    count = 0;  // a new picture: all of it
  }
  const words = shown.words;
  const list = count > 0 ? HEAP32.subarray(rects >> 2, (rects >> 2) + 4 * count) : [0, 0, width, height];
  const n = count > 0 ? count : 1;
  for (let r = 0; r < n; r++) {
    const x = Math.max(0, list[4 * r]), y = Math.max(0, list[4 * r + 1]);
    const w = Math.min(width, list[4 * r] + list[4 * r + 2]) - x, h = Math.min(height, list[4 * r + 1] + list[4 * r + 3]) - y;
    if (w <= 0 || h <= 0) continue;
    for (let row = y; row < y + h; row++) {
      const from = (pixels + row * pitch) / 4 + x;
      const to = row * width + x;
      words.set(HEAPU32.subarray(from, from + w), to);
      for (let i = to; i < to + w; i++) words[i] |= 0xff000000;
    }
    context.putImageData(shown.image, 0, 0, x, y, w, h);
  }
  return 1;
});
// clang-format on
#endif

namespace engine::page {

#ifdef __EMSCRIPTEN__
void Saved() { tovelin_page_saved(); }
void FirstFrame() { tovelin_page_first_frame(); }
void Ended(int exitCode) { tovelin_page_ended(exitCode); }
void RequestFullscreen(bool on) { tovelin_page_fullscreen(on ? 1 : 0); }
bool AudioReady() { return tovelin_page_audio_ready() != 0; }
bool ShowFrame(const void* pixels, int width, int height, int pitchBytes, const int* rects, int rectCount) {
  return tovelin_page_show_frame(pixels, width, height, pitchBytes, rects, rectCount) != 0;
}
#else
void Saved() {}
void FirstFrame() {}
void Ended(int) {}
void RequestFullscreen(bool) {}
bool AudioReady() { return true; }
bool ShowFrame(const void*, int, int, int, const int*, int) { return false; }
#endif

}  // namespace engine::page
