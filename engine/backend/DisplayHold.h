// SPDX-License-Identifier: MIT
#pragma once
// Keeps an X server from resetting while the game starts. An X server with no other client (a
// bare X session, a kiosk, a virtual server) resets each time its last client leaves, and a
// client that connects during the reset is turned away. The renderer check runs in a child
// process that connects and leaves before the game's own connection is made: with nothing else
// connected, the game's connection would then fail and SDL would fall back to a driver that
// draws nowhere. A DisplayHold is one plain connection to the display named by DISPLAY, held
// from before that check until the game is connected.
//
// libX11 is loaded at run time (as SDL loads it), so a machine without X builds and runs the
// same; there is then nothing to hold. Made and dropped on the main thread, before and after
// SDL's video starts. Not for a process that forks after SDL's video has started.
namespace engine {

class DisplayHold {
 public:
  DisplayHold();
  ~DisplayHold();
  DisplayHold(const DisplayHold&) = delete;
  DisplayHold& operator=(const DisplayHold&) = delete;

  // The connection is open (an X display was there to connect to).
  bool holding() const { return display_ != nullptr; }

 private:
  void* library_ = nullptr;
  void* display_ = nullptr;
  int (*close_)(void*) = nullptr;
};

}  // namespace engine
