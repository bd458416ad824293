// SPDX-License-Identifier: MIT
#pragma once
// The game keeps some state class-wide, outliving screens as it would outlive them in one run
// of the app: the preference file's table, the rule tables and the chosen level and mode, the
// gem wallet, the sound registry and the music kept across loads, the level map's notes and
// its numbering, the home screen's advert hook, the frame-rate switch, the fade and counter
// hooks of the game screen. Tests share one process, so every fixture puts
// all of it back as a fresh process has it, before the test and after it.
//
// Nothing is read here: the stores that load from disk (preferences, rule tables) load again
// at their next use, from the data directory and resource root set by then.
namespace testing_support {

void ForgetClassWideState();

}  // namespace testing_support
