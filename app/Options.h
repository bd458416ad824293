#pragma once
// The command line of `tovelin`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/autoplay/Skill.h"

namespace app {

struct Options {
  std::optional<int> level;  // --level N
  std::string scene;         // --scene NAME: "HomeScene", "LevelSelect" or "GameScene"
  bool fps = false;          // --fps: the frame-rate read-out from the start
  bool endless = false;
  bool headless = false;
  std::optional<long long> frames;
  uint64_t seed = 1;
  bool seedGiven = false;
  std::string dataDir;
  std::string resourcesDir;
  std::string assetsDir;
  std::string screenshot;
  int windowWidth = 540;
  int windowHeight = 960;
  bool windowGiven = false;  // --window: the size asked for wins over the remembered one
  bool fullscreen = false;
  std::string renderer = "auto";  // --renderer: auto, software or accelerated
  std::string logLevel = "message";
  std::string inputScript;
  std::string report;
  bool autoplay = false;
  tools::Skill skill;  // --skill: how the auto-player plays
  bool skillGiven = false;
  bool showHelp = false;
  bool showVersion = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string HelpText();
// Prints "tovelin: <message>" and the pointer to --help on stderr; returns the exit code 2
// that a bad command line or a bad input named on it ends with.
int FailUsage(const std::string& message);

}  // namespace app
