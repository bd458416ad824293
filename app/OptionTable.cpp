// SPDX-License-Identifier: MIT
#include "app/OptionTable.h"

#include "content/Scenes.h"

namespace app {

// Builds the table afresh on each call and returns it by value, so callers can change their copy
// freely. A row only describes an option: ParseOptions matches names in branches of its own and
// holds the real ranges, so a new option, or a new limit in place of 1-50, has to be changed there
// as well. The short form -h is accepted there but has no row here.
std::vector<OptionInfo> OptionTable() {
  // Each row is name, argument, help. Neighbouring literals join into one string, so the two
  // breaks in the --skill text give three lines; the continuation lines carry no indent, which
  // leaves the layout to the code that prints them.
  return {
      {"--scene", "NAME", "open HomeScene (the default), LevelSelect or GameScene"},
      {"--level", "N", "start puzzle level N (1-50)"},
      {"--endless", "",
       content::HasEndlessMode() ? "start endless mode at stage 1" : "start endless mode (not yet available)"},
      {"--autoplay", "",
       "let the auto-player play the level or endless mode (a demo; headless\n"
       "it runs flat out, in endless mode until the game is lost)"},
      {"--skill", "SKILL",
       "the auto-player's skill: expert (the default), human (2.5 degrees of\n"
       "aim noise, no look at the waiting bubble) or a list of settings,\n"
       "noise=DEGREES,lookahead=on|off,bounces=on|off"},
      {"--headless", "", "run without a window, as fast as possible"},
      {"--frames", "N", "quit after N frames"},
      {"--seed", "N",
       "seed of the game's random draws (default 1): the same seed and\n"
       "input give the same run, frame for frame"},
      {"--input", "FILE", "play a script of input events (see INPUT SCRIPTS in the man page)"},
      {"--report", "FILE", "write the state of the run as JSON at exit"},
      {"--screenshot", "FILE", "write the last frame as a PNG (software-rendered)"},
      {"--window", "WxH", "window size (default 540x960)"},
      {"--fullscreen", "", "start in full screen (F11 toggles; the choice is remembered)"},
      {"--fps", "", "show the frame rate (F3 toggles)"},
      {"--renderer", "NAME",
       "auto (default), software or accelerated: auto uses the GPU, or\n"
       "SDL's software renderer when OpenGL runs on the CPU"},
      {"--data-dir", "DIR",
       "keep the saves, the caches and the log in DIR (default: the XDG\n"
       "folders, see FILES in the man page)"},
      {"--resources", "DIR", "level and rule tables (default: the shipped resources)"},
      {"--assets", "DIR", "art and sound recipes (default: the shipped assets)"},
      {"--log-level", "LEVEL", "message, warning or error (default message)"},
      {"--version", "", "print the version"},
      {"--help", "", "print this help"},
  };
}

}  // namespace app
