// SPDX-License-Identifier: MIT
#include "app/StopSignals.h"

#include <SDL.h>

#include <csignal>
#include <initializer_list>

namespace app {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int sig) { stopSignal = sig; }

}  // namespace

void CatchStopSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // SDL would turn SIGINT and SIGTERM into a quit event of its own, only while a window is
  // open, and leave SIGHUP to end the process unsaved.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction sa {};
  sa.sa_handler = OnStopSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;  // a write under way is finished, not cut short
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

bool StopRequested() { return stopSignal != 0; }

int StopSignal() { return stopSignal; }

}  // namespace app
