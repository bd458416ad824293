/*
 * Turns the argument list into an Options value, and supplies the help text and the message for a
 * bad command line. ParseOptions walks the arguments once, checks each value as it is read, and
 * then checks the combinations that only make sense once everything is known. Errors travel as
 * text in ParseResult rather than as exceptions. The caller has to look at that text before using
 * the options, because a failed parse still returns whatever was set before the error.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <limits>

#include "content/Scenes.h"
#include "engine/platform/Log.h"

namespace app {
namespace {

// Accepts the text only if from_chars uses all of it: "12" passes, while "12x" stops before the
// end and fails. Leading blanks and a plus sign are refused, a value too big for T comes back as
// an error, and a minus sign is refused when T is unsigned. After a failure such as "12x", out may
// already hold 12, so callers must go by the result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}

// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because "960x2" is
// not a whole number. An empty side fails in ParseNumber. The range is tested after both numbers
// are written, so w and h may have changed even when this returns false.
bool ParseWindow(const std::string& text, int& w, int& h) {
  size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w >= 120 && h >= 200 && w <= 8192 &&
         h <= 8192;
}

}  // namespace

std::string HelpText() {
  // Says what the build does: --endless is refused until the game has endless mode.
  const std::string endless = content::HasEndlessMode()
                                  ? "  --endless          start endless mode at stage 1\n"
                                  : "  --endless          start endless mode (not yet available)\n";
  // The variable line is a std::string, which is what lets + join it to the literals on both
  // sides; two bare literals cannot be added.
  return "Usage: tovelin [options]\n"
         "\n"
         "Without options the game opens in a portrait window.\n"
         "\n"
         "  --scene NAME       open HomeScene (the default), LevelSelect or GameScene\n"
         "  --level N          start puzzle level N (1-50)\n" +
         endless +
         "  --autoplay         let the auto-player play the level or endless mode (a demo; headless\n"
         "                     it runs flat out, in endless mode until the game is lost)\n"
         "  --skill SKILL      the auto-player's skill: expert (the default), human (2.5 degrees of\n"
         "                     aim noise, no look at the waiting bubble) or a list of settings,\n"
         "                     noise=DEGREES,lookahead=on|off,bounces=on|off\n"
         "  --headless         run without a window, as fast as possible\n"
         "  --frames N         quit after N frames\n"
         "  --seed N           seed of the game's random draws (default 1): the same seed and\n"
         "                     input give the same run, frame for frame\n"
         "  --input FILE       play a script of input events (see README)\n"
         "  --report FILE      write the state of the run as JSON at exit\n"
         "  --screenshot FILE  write the last frame as a PNG (software-rendered)\n"
         "  --window WxH       window size (default 540x960)\n"
         "  --fullscreen       start in full screen (F11 toggles; the choice is remembered)\n"
         "  --fps              show the frame rate (F3 toggles)\n"
         "  --renderer NAME    auto (default), software or accelerated: auto uses the GPU, or\n"
         "                     SDL's software renderer when OpenGL runs on the CPU\n"
         "  --data-dir DIR     where progress is saved (default $XDG_DATA_HOME/tovelin)\n"
         "  --resources DIR    level and rule tables (default: the shipped resources)\n"
         "  --assets DIR       art and sound recipes (default: the shipped assets)\n"
         "  --log-level LEVEL  message, warning or error (default message)\n"
         "  --version          print the version\n"
         "  --help             print this help\n";
}

// Reads from left to right and stops at the first error. An option given twice keeps its last
// value. The list must not include the program's name, which would be refused as an unknown
// option.
ParseResult ParseOptions(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // Returns a copy of r with the message set, so a branch can report and leave in one statement.
  auto fail = [&](std::string msg) {
    r.error = std::move(msg);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    // Bound to the element, not to the index, so it still names the option after value() has moved
    // i on.
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like and moves i past it, so the loop does not
    // read it as an option. With "--scene --fps" the scene name becomes "--fps" and is then
    // refused.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    // Help and version only set a flag: parsing goes on, and a later bad option still makes the
    // whole line an error.
    if (a == "--help" || a == "-h") {
      o.showHelp = true;
    } else if (a == "--version") {
      o.showVersion = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--endless") {
      o.endless = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--skill") {
      std::string error;
      std::optional<tools::Skill> skill;
      if (!value(v)) return fail("--skill needs expert, human or a list like noise=2.5,lookahead=off");
      if (!(skill = tools::Skill::Parse(v, error))) return fail("--skill: " + error);
      o.skill = *skill;
      o.skillGiven = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--scene") {
      if (!value(v)) return fail("--scene needs a screen: HomeScene, LevelSelect or GameScene");
      if (v != "HomeScene" && v != "LevelSelect" && v != "GameScene")
        return fail("--scene must be HomeScene, LevelSelect or GameScene, not '" + v + "'");
      o.scene = v;
    } else if (a == "--level") {
      int n = 0;
      if (!value(v)) return fail("--level needs a level number");
      // The tests run in this order so that n is compared only after it was parsed.
      if (!ParseNumber(v, n) || n < 1 || n > 50)
        return fail("--level must be a level number from 1 to 50, not '" + v + "'");
      o.level = n;
    } else if (a == "--frames") {
      // Zero is a valid count; frames is optional, so 0 stays distinct from the option not being
      // given.
      long long n = 0;
      if (!value(v)) return fail("--frames needs a number of frames");
      if (!ParseNumber(v, n) || n < 0)
        return fail("--frames must be a whole number of frames (0 or more), not '" + v + "'");
      o.frames = n;
    } else if (a == "--seed") {
      uint64_t n = 0;
      if (!value(v)) return fail("--seed needs a number");
      if (!ParseNumber(v, n)) return fail("--seed must be a whole number (0 or more), not '" + v + "'");
      o.seed = n;
      o.seedGiven = true;
    } else if (a == "--window") {
      if (!value(v)) return fail("--window needs a size like 540x960");
      if (!ParseWindow(v, o.windowWidth, o.windowHeight))
        return fail("--window must be WIDTHxHEIGHT between 120x200 and 8192x8192, not '" + v + "'");
      o.windowGiven = true;
    } else if (a == "--renderer") {
      if (!value(v)) return fail("--renderer needs auto, software or accelerated");
      if (v != "auto" && v != "software" && v != "accelerated")
        return fail("--renderer must be auto, software or accelerated, not '" + v + "'");
      o.renderer = v;
    } else if (a == "--log-level") {
      if (!value(v)) return fail("--log-level needs message, warning or error");
      // Needed only for the check; the options keep the level as text.
      engine::LogLevel level;
      if (!engine::LogSystem::ParseLevel(v, level))
        return fail("--log-level must be message, warning or error, not '" + v + "'");
      o.logLevel = v;
    } else if (a == "--data-dir" || a == "--resources" || a == "--assets" || a == "--screenshot" || a == "--input" ||
               a == "--report") {
      // An empty path is refused because an empty string in these fields is also their default,
      // and the two could not be told apart.
      if (!value(v) || v.empty()) return fail(a + " needs a path");
      if (a == "--data-dir") o.dataDir = v;
      else if (a == "--resources") o.resourcesDir = v;
      else if (a == "--assets") o.assetsDir = v;
      else if (a == "--screenshot") o.screenshot = v;
      else if (a == "--input") o.inputScript = v;
      else o.report = v;
    } else {
      return fail("unknown option '" + a + "'");
    }
  }
  // The combination checks wait until the loop is done, so the order of the options does not
  // matter: --skill may come before --autoplay.
  if (o.skillGiven && !o.autoplay) return fail("--skill sets how the auto-player plays: use it with --autoplay");
  if (o.level && o.endless) return fail("--level and --endless cannot be used together");
  // An empty scene means none was named, which goes with either option.
  if ((o.level || o.endless) && !o.scene.empty() && o.scene != "GameScene")
    return fail("--level and --endless open the game screen, not " + o.scene);
  return r;
}

int FailUsage(const std::string& message) {
  std::fprintf(stderr, "tovelin: %s\nTry 'tovelin --help' for the options.\n", message.c_str());
  return 2;
}

}  // namespace app
