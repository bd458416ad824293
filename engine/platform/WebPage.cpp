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
// clang-format on
#endif

namespace engine::page {

#ifdef __EMSCRIPTEN__
void Saved() { tovelin_page_saved(); }
void FirstFrame() { tovelin_page_first_frame(); }
void Ended(int exitCode) { tovelin_page_ended(exitCode); }
void RequestFullscreen(bool on) { tovelin_page_fullscreen(on ? 1 : 0); }
#else
void Saved() {}
void FirstFrame() {}
void Ended(int) {}
void RequestFullscreen(bool) {}
#endif

}  // namespace engine::page
