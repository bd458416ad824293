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

}  // namespace engine::page
