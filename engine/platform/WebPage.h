// SPDX-License-Identifier: MIT
#pragma once
// The game's side of the web page it runs in. In a page (an emscripten build) each call below
// reaches the page's JavaScript through an optional function on its Module object, and does
// nothing when the page has not defined it; on the desktop every call does nothing at all.
//
//   Module.tovelinSaved()            a save just reached the file system: the page copies the
//                                    data directory to the browser's storage (coalescing calls)
//   Module.tovelinFirstFrame()       the first complete frame is on the screen
//   Module.tovelinEnded(exitCode)    the run is over (report and screenshot written)
//   Module.tovelinFullscreen(on)     asked for full screen or out of it (the page's own control;
//                                    without it the game uses the Fullscreen API itself)
//   Module.tovelinAudioReady()       true once the page has made the browser's audio context
//                                    (SDL takes it as its own); without the function, true
//
// All of them are for the main thread.
namespace engine::page {

#ifdef __EMSCRIPTEN__
inline constexpr bool kInPage = true;
#else
inline constexpr bool kInPage = false;
#endif

void Saved();
void FirstFrame();
void Ended(int exitCode);
void RequestFullscreen(bool on);
// The game's sound device may open now (always true on the desktop).
bool AudioReady();
// Copies a frame drawn in memory to the page's canvas: the `rectCount` rectangles at `rects`
// (x, y, w, h each, in pixels), or the whole frame when `rectCount` is 0. The pixels are 32-bit,
// red first in memory, the fourth byte ignored (shown opaque); `pitchBytes` apart. False when
// there is no canvas to show it on (always on the desktop), and nothing is copied then.
bool ShowFrame(const void* pixels, int width, int height, int pitchBytes, const int* rects, int rectCount);

}  // namespace engine::page
