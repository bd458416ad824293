// SPDX-License-Identifier: MIT
#pragma once
// The report of a run (`--report FILE`): one JSON object, written once the frame loop has
// stopped. Tests, tools and outside checks read it, so keys are added, never renamed.
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

// Why the frame loop stopped: the --frames count was reached; a headless run came to rest
// (its script played and the game idle, or the auto-player done); or the game or its window
// asked to quit.
enum class RunEnd { Frames, Rest, Quit };

// "frames", "rest" or "quit".
const char* RunEndName(RunEnd end);

// The state of the run as an indented JSON object followed by a newline: frames, scene, mode,
// level, score, squirrels, shots left, bubbles on the board, game state, launcher position, the
// keys of the menu screen shown (ScreenReport.h) and
// how the run ended (null for a run still playing); `progressSaved`: whether the progress
// reached the disk at the end ("progressSaved"). Every string is escaped for a JSON reader,
// control characters included; bytes that are not UTF-8 become U+FFFD.
std::string RunReportJson(engine::Engine& engine, std::optional<RunEnd> ended, bool progressSaved = true);

}  // namespace app
