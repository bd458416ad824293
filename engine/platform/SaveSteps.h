// SPDX-License-Identifier: MIT
#pragma once
// The points where saved progress reaches the disk, named in one place.
//
//  - Step(where) is called before and after every write that makes a save durable: a save
//    file written beside its target, synced, renamed over it, the engine store's transaction
//    begun and committed. It does nothing in a normal run. A test arms it to end the process
//    at the n-th step, exactly as a kill there would, to check that every save survives a kill
//    at any instant.
//  - Committed(what) is called once right after each save has been committed (a file renamed
//    into place, the engine store's transaction committed). It is the one place a platform
//    that keeps files in a cache of its own (the browser's IndexedDB) copies them out; on the
//    desktop the commit is already on disk and nothing more is needed.
//
// Main thread only.
namespace engine::SaveSteps {

void Step(const char* where);
void Committed(const char* what);

// ---- for tests
// The `n`-th Step from now (1 = the next one) ends the process with _exit(kKilledExitCode);
// 0 disarms.
constexpr int kKilledExitCode = 86;
void ExitAtStep(int n);
// Steps passed since the last ExitAtStep (armed or not).
int StepsPassed();

}  // namespace engine::SaveSteps
