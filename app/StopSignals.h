// SPDX-License-Identifier: MIT
#pragma once
// SIGTERM, SIGINT and SIGHUP end a run the way the close button does: the frame loop sees
// StopRequested() at its next turn, and the run saves the player's progress, writes its
// outputs and exits 0. A second signal while the first is handled waits for that to finish.
namespace app {

// Installs the handlers (once); SDL is told to leave the signals to us.
void CatchStopSignals();
bool StopRequested();
// The signal that asked to stop (0: none).
int StopSignal();

}  // namespace app
