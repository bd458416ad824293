// SPDX-License-Identifier: MIT
// The `tovelin` program from the outside: its command line, a screenshot, an input script
// and the run report, and an auto-played level whose progress lands in the data directory.
#include <cairo.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/Scenes.h"
#include "tests/app/AppRun.h"
#include "tests/board/BoardFixture.h"

namespace apptest {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::TempDir;

// Drives the built program from outside and checks its exit codes, messages, report, saved files
// and picture. A test builds a command line, runs it through RunApp or RunProgram, then reads back
// what the child left behind. Runs that play get a data directory inside the test's own scratch
// folder, so saves stay out of the user's files. A refused command line or script is expected to
// exit with 2, a completed run with 0. This counter steps on by one character after each match, so
// overlapping matches count too.
int CountOf(const std::string& text, const std::string& piece) {
  int n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

struct BadLine {
  std::vector<std::string> args;
  const char* says;  // part of the message
};

TEST(CliTest, ABadOptionOrValueExitsWithTwoAndSaysWhatIsWrong) {
  // The first case of an option tends to spell out the message; later ones check just the quoted
  // value, to show that the bad text itself is named.
  const BadLine cases[] = {
      {{"--level", "0"}, "--level must be a level number from 1 to 50, not '0'"},
      {{"--level", "51"}, "not '51'"},
      {{"--level", "abc"}, "not 'abc'"},
      {{"--level"}, "--level needs a level number"},
      {{"--frames", "-1"}, "--frames must be a whole number of frames (0 or more), not '-1'"},
      {{"--frames", "12x"}, "not '12x'"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--window", "540"}, "--window must be WIDTHxHEIGHT"},
      {{"--window", "10x10"}, "not '10x10'"},
      {{"--log-level", "loud"}, "not 'loud'"},
      {{"--renderer", "fast"}, "--renderer must be auto, software or accelerated, not 'fast'"},
      {{"--level", "3", "--endless"}, "cannot be used together"},
      {{"--scene", "Map"}, "--scene must be HomeScene, LevelSelect or GameScene, not 'Map'"},
      {{"--scene"}, "--scene needs a screen"},
      {{"--scene", "LevelSelect", "--level", "3"}, "open the game screen, not LevelSelect"},
      {{"--level", "3", "--level", "4"}, "--level is given twice"},
      {{"--headless", "--report", "/no/such/folder/r.json"}, "the folder '/no/such/folder' is not there"},
      {{"--headless", "--screenshot", "/no/such/folder/s.png"}, "the folder '/no/such/folder' is not there"},
  };
  for (const BadLine& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    AppResult r = RunApp(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr(c.says));
    // Each refusal must point to the help and leave standard output empty, so a caller reading
    // that stream gets nothing it could take for a result.
    EXPECT_THAT(r.err, HasSubstr("--help"));
    EXPECT_EQ(r.out, "");
  }
}

TEST(CliTest, HelpAndVersionPrintAndExitWithZero) {
  AppResult help = RunApp({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--level N", "--endless", "--headless", "--frames N", "--input FILE", "--report FILE",
                             "--screenshot FILE", "--autoplay", "--data-dir DIR"})
    EXPECT_THAT(help.out, HasSubstr(option));
  AppResult version = RunApp({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The whole output is compared, so one extra line or word fails the test.
  EXPECT_EQ(version.out, std::string("tovelin ") + TOVELIN_VERSION + "\n");
}

// The help and the build agree about endless mode: listed as not yet available exactly when
// --endless is refused.
TEST(CliTest, TheHelpAndTheBuildAgreeAboutEndlessMode) {
  const std::string help = RunApp({"--help"}).out;
  const size_t at = help.find("--endless");
  ASSERT_NE(at, std::string::npos);
  // Cuts out the help line from the option to its end. With no newline after it, npos - at is
  // still at least the length of the rest, and substr stops at the end of the text.
  const std::string line = help.substr(at, help.find('\n', at) - at);
  TempDir dir;
  AppResult run = RunApp({"--endless", "--headless", "--frames", "5", "--data-dir", dir.File("data")});
  // The build decides which branch holds. Either way the help text and the exit code must tell the
  // same story.
  if (content::HasEndlessMode()) {
    EXPECT_THAT(line, Not(HasSubstr("not yet available")));
    EXPECT_EQ(run.exitCode, 0) << run.err;
  } else {
    EXPECT_THAT(line, HasSubstr("not yet available"));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.err, HasSubstr("not available"));
  }
}

TEST(CliTest, EachRunOpensItsPartOfTheKeptLogWithTheBuildAndTheTime) {
  TempDir dir;
  for (int run = 0; run < 2; ++run) {
    // Both runs use the same data directory, so the second must add to the log of the first. A run
    // that emptied the log would leave one start line instead of two.
    AppResult r = RunApp({"--headless", "--frames", "2", "--data-dir", dir.File("data")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
  }
  const std::string log = ReadFile(dir.File("data") + "/tovelin.log");
  // The version goes into the pattern as it is, where a dot matches any character. The last check
  // of this test compares the same text literally.
  const std::regex start(std::string(R"(\[message\] tovelin )") + TOVELIN_VERSION +
                         R"( started \d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC\n)");
  const auto begin = std::sregex_iterator(log.begin(), log.end(), start);
  EXPECT_EQ(std::distance(begin, std::sregex_iterator()), 2) << log;
  // Searching backwards from position 0 can match only at index 0, so this tests that the log
  // begins with the start line.
  EXPECT_EQ(log.rfind(std::string("[message] tovelin ") + TOVELIN_VERSION + " started ", 0), 0u) << log;
}

TEST(CliTest, AHeadlessRunWritesTheLastFrameAsAPortraitPng) {
  TempDir dir;
  const std::string png = dir.File("out.png");
  AppResult r = RunApp({"--headless", "--frames", "120", "--screenshot", png, "--data-dir", dir.File("data")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string bytes = ReadFile(png);
  // The bytes read below: 8 of signature, 4 of chunk length, 4 of chunk type, 4 of width and 4 of
  // height make 24. The check must come before the indexing.
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // PNG stores numbers with the highest byte first: 00 00 02 1C is 2 * 256 + 28 = 540. The cast to
  // unsigned char keeps bytes from 0x80 up from being sign-extended and spoiling the higher bits.
  auto be32 = [&bytes](size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
  };
  EXPECT_EQ(bytes.substr(12, 4), "IHDR");
  EXPECT_EQ(be32(16), 540u);
  EXPECT_EQ(be32(20), 960u);

  // A picture of the game, not an empty frame.
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  // On failure cairo returns a surface in an error state rather than null, so the status must be
  // tested before the pixels are read.
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const unsigned char* data = cairo_image_surface_get_data(image);
  // Rows may be padded, so row y begins at y * stride, not at y * width * 4.
  const int stride = cairo_image_surface_get_stride(image);
  std::set<uint32_t> colours;
  // Every fourth pixel both ways gives 240 * 135 = 32400 samples. A frame of a single colour would
  // leave one entry in the set, far below the 200 asked for.
  for (int y = 0; y < 960; y += 4)
    for (int x = 0; x < 540; x += 4) colours.insert(*reinterpret_cast<const uint32_t*>(data + y * stride + x * 4));
  cairo_surface_destroy(image);
  // The set holds copies of the pixels, so it can still be used after the surface is destroyed.
  EXPECT_GT(colours.size(), 200u);
}

// Resources of one small level: a row of anchors holding a row of colour 1 with four irons in
// its middle and two more irons below them. Every queue bubble is colour 1, so a shot straight
// up lands under the irons and bursts nothing, and a shot into either colour block bursts it.
void WriteScriptLevel(const TempDir& res) {
  std::string aim, stars, five, score;
  // The tables get a row for each level from 1 to 50, though only level 1 has a board file here.
  for (int level = 1; level <= 50; ++level) {
    const std::string l = std::to_string(level);
    aim += l + "\t0\t1\t0\t0\t0\n";
    // The second field is the number of shots: the 30 that the script test expects as
    // shotsAllowed.
    stars += l + "\t30\t100\t200\t300\n";
    five += l + "\t1\t1\t1\t1\t1\n";
  }
  // Rows run from 0 to 14; row 3, for example, holds 3, 300 and 30.
  for (int k = 0; k < 15; ++k)
    score += std::to_string(k) + "\t" + std::to_string(100 * k) + "\t" + std::to_string(10 * k) + "\n";
  WriteFile(res.File("MapData/config_aim_data.txt"), aim);
  WriteFile(res.File("MapData/config_star_evaluate_data.txt"), stars);
  WriteFile(res.File("MapData/pre_five_bubble_data.txt"), five);
  WriteFile(res.File("MapData/ScoreRulesData.txt"), score);
  WriteFile(res.File("MapData/config_level_data_1.txt"),
            boardtest::LevelText(
                true, {"15 15 15 15 15 15 15 15 15 15 15", "1 1 1 13 13 13 13 1 1 1", ". . . . 13 13 . . . . ."}));
}
// The first row has 11 anchors, the second 3 + 4 + 3 = 10 bubbles and the third 2 irons, so 23 in
// all. Anchors and irons count as bubbles here.
constexpr int kScriptLevelBubbles = 23;

TEST(CliTest, AnInputScriptPlaysItsShotsAndTheReportShowsTheirResult) {
  TempDir dir, res;
  WriteScriptLevel(res);
  const std::string script = dir.File("shots.txt");
  // All three shots are set for frame 1, yet three are expected to be fired by the end, so a shot
  // that cannot go at once must wait its turn and not be lost. The comment and the blank line must
  // be passed over.
  WriteFile(script,
            "# one shot into the irons, then one into each colour block\n"
            "1 fire 90\n"
            "1 fire 105\n"
            "\n"
            "1 fire 75\n");
  const std::string report = dir.File("r.json");
  AppResult r = RunApp({"--headless", "--level", "1", "--frames", "600", "--resources", res.path(), "--input", script,
                        "--report", report, "--data-dir", dir.File("data")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string json = ReadFile(report);
  // JsonNumber gives an optional. An absent key compares unequal to any number, so it fails the
  // check instead of throwing.
  EXPECT_EQ(JsonNumber(json, "frames"), 600);
  EXPECT_EQ(JsonString(json, "scene"), "GameScene");
  EXPECT_EQ(JsonString(json, "mode"), "puzzle");
  EXPECT_EQ(JsonNumber(json, "level"), 1);
  EXPECT_EQ(JsonString(json, "state"), "live");
  EXPECT_EQ(JsonNumber(json, "shotsLeft"), 30 - 3);
  EXPECT_EQ(JsonNumber(json, "shotsFired"), 3);
  EXPECT_EQ(JsonNumber(json, "shotsAllowed"), 30);
  EXPECT_GT(JsonNumber(json, "score").value_or(0), 0);
  // The fallback equals the limit, so an absent key fails here as well: 23 is not less than 23.
  EXPECT_LT(JsonNumber(json, "bubblesOnBoard").value_or(kScriptLevelBubbles), kScriptLevelBubbles);
  EXPECT_EQ(JsonNumber(json, "requiredSquirrels"), 1);
  EXPECT_THAT(json, HasSubstr("\"launcher\": ["));

  // Every key of the report, with the JSON type outside readers rely on.
  const nlohmann::json parsed = nlohmann::json::parse(json);
  // The library's type_name says "number" for whole and fractional values alike, so integers get a
  // name of their own.
  auto kind = [](const nlohmann::json& v) -> std::string { return v.is_number_integer() ? "integer" : v.type_name(); };
  const std::pair<const char*, const char*> keys[] = {
      {"frames", "integer"},
      {"scene", "string"},
      {"mode", "string"},
      {"level", "integer"},
      {"score", "integer"},
      {"rescuedSquirrels", "integer"},
      {"requiredSquirrels", "integer"},
      {"shotsLeft", "integer"},
      {"bubblesOnBoard", "integer"},
      {"state", "string"},
      {"launcher", "array"},
      {"ended", "string"},
      {"gems", "integer"},
      {"character", "integer"},
      {"leaderboardEntries", "integer"},
      {"aimAngle", "null"},
      {"preview", "null"},  // nobody aims at the end
  };
  for (const auto& [key, type] : keys) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(parsed.contains(key));
    EXPECT_EQ(kind(parsed.at(key)), type);
  }
  ASSERT_EQ(parsed.at("launcher").size(), 3u);
  for (const auto& v : parsed.at("launcher")) EXPECT_TRUE(v.is_number());
  // The run stopped because its 600 frames were used up; a run that ends by itself reports "rest".
  EXPECT_EQ(parsed.at("ended"), "frames");
}

TEST(CliTest, KeyAndPadLinesAimFireAndTheReportShowsTheAimAndThePreview) {
  TempDir dir;
  const std::string script = dir.File("devices.txt"), report = dir.File("r.json");
  // Angles count from the right, with 90 straight up. The stick at (-0.5, 0.5) therefore points to
  // 135, and one fine step to the right takes 90 to 89.75. The narrow limits leave room only for
  // rounding.
  const struct {
    const char* name;
    const char* text;
    int shotsFired;
    double aimLow, aimHigh;  // degrees
  } cases[] = {
      {"left held", "200 key Left down\n230 key Left up\n", 0, 91, 100},  // half a second: a few degrees
      {"stick up-left", "200 pad stick -0.5 0.5\n", 0, 134.999, 135.001},
      {"fine step then fire",
       "200 key shift down\n201 key Right down\n202 key Right up\n203 key shift up\n"
       "210 key space down\n211 key space up\n",
       1, 89.749, 89.751},
  };
  int shotsAtStart = -1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(script, c.text);
    // The run goes on to frame 260, past the last scripted event at 230, so the report shows the
    // aim after the keys are released.
    AppResult r = RunApp({"--headless", "--level", "1", "--frames", "260", "--input", script, "--report", report,
                          "--data-dir", dir.File("data")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(ReadFile(report));
    ASSERT_TRUE(j.at("aimAngle").is_number()) << "the guide stays up for a player on keys or pad";
    const double aim = j.at("aimAngle");
    EXPECT_GE(aim, c.aimLow);
    EXPECT_LE(aim, c.aimHigh);
    // The first case fires nothing: its count is the level's own.
    if (shotsAtStart < 0) shotsAtStart = j.at("shotsLeft");
    // Compared with the first case's count rather than a fixed number, so the test holds when the
    // shipped level is given more or fewer shots.
    EXPECT_EQ(j.at("shotsLeft"), shotsAtStart - c.shotsFired);
    if (!c.shotsFired) {
      ASSERT_TRUE(j.at("preview").is_array());
      ASSERT_EQ(j.at("preview").size(), 2u);
      EXPECT_TRUE(j.at("preview")[0].is_number_integer());
    }
  }
}

TEST(CliTest, TheShippedExampleScriptPlaysItsShots) {
  TempDir dir;
  const std::string example = std::string(TOVELIN_SOURCE_DIR) + "/examples/shots.txt";
  std::istringstream lines(ReadFile(example));
  int fires = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    long long frame = 0;
    std::string event;
    // A comment or a blank line yields no leading number, so the extraction fails and the line is
    // not counted.
    if (fields >> frame >> event && event == "fire") ++fires;
  }
  // Without a single shot in the example, the final subtraction would prove nothing.
  ASSERT_GT(fires, 0);
  // Level 1's shots: the second field of the star table's first line.
  const std::string stars =
      ReadFile(std::string(TOVELIN_SOURCE_DIR) + "/resources/MapData/config_star_evaluate_data.txt");
  // stoi starts after the first tab and stops at the next one, so a line like 1, 30, 100 separated
  // by tabs gives 30.
  const int shots = std::stoi(stars.substr(stars.find('\t') + 1));
  const std::string report = dir.File("r.json");
  // No --frames is given: the run has to end by itself once the script is done, which the report
  // calls "rest".
  AppResult r =
      RunApp({"--headless", "--level", "1", "--input", example, "--report", report, "--data-dir", dir.File("data")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string json = ReadFile(report);
  EXPECT_EQ(JsonString(json, "ended"), "rest");
  EXPECT_EQ(JsonNumber(json, "shotsLeft"), shots - fires);
}

TEST(CliTest, AMalformedInputScriptExitsWithTwoNamingTheLine) {
  TempDir dir;
  const std::string script = dir.File("bad.txt");
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"10 down 0 0\n20 jump\n", "line 2: unknown event 'jump'"},
      {"# aim\n\n5 fire\n", "line 3: fire needs an angle"},
      {"30 back\n20 back\n", "line 2: frame numbers must not go back"},
      {"x fire 90\n", "line 1:"},
      {"10 up 1 2 3\n", "line 1: unexpected '3'"},
      {"1 press\n", "line 1: press needs the name of an operation"},
      {"1 back\n2 press Select51\n", "line 2: no control of the game performs 'Select51'"},
      {"1 press Select07\n", "'Select07'"},
      {"1 press PlayGames\n", "'PlayGames'"},
      {"1 tap Shop\n", "line 1: no control of the game performs 'Shop'"},
      {"4 touch sideways 0 0\n", "line 1: touch needs down, move or up"},
      {"5 key Jump down\n", "line 1: unknown key 'Jump'"},
      {"5 key Left\n", "line 1: key Left needs down or up"},
      {"5 pad Z down\n", "line 1: unknown pad button 'Z'"},
      {"5 pad stick 1.5 0\n", "line 1: stick axes run from -1 to 1"},
      {"5 pad stick 0.5\n", "line 1: pad stick needs two axis values"},
      {"1 back\n100000000 back\n", "line 2: frame 100000000 is past any run"},
      {"9223372036854775807 back\n", "line 1: frame 9223372036854775807 is past any run"},
      {"1 back\n20 back\n", "line 2: frame 20 is past the end of the run (--frames 10)"},
      {"5 fire 200\n", "line 1: fire needs an angle from 9 to 171 degrees"},
      {"5 fire -10\n", "line 1: fire needs an angle from 9 to 171 degrees"},
      // Inside 0-180 but below the lowest angle the pointer and the keys reach.
      {"5 fire 90\n6 fire 8.9\n", "line 2: fire needs an angle from 9 to 171 degrees"},
      {"5 fire 171.5\n", "line 1: fire needs an angle from 9 to 171 degrees"},
      {"5 down 1e30 0\n", "line 1: down needs a world position within the view"},
      {"5 touch move 0 -4e9\n", "line 1: touch move needs a world position within the view"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(script, c.text);
    AppResult r =
        RunApp({"--headless", "--level", "1", "--frames", "10", "--input", script, "--data-dir", dir.File("data")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr(c.says));
    // The message must name the script's path as well as the line.
    EXPECT_THAT(r.err, HasSubstr(script));
  }
  // A script that does not exist is refused like a malformed one.
  AppResult missing = RunApp({"--headless", "--frames", "10", "--input", dir.File("none.txt")});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_THAT(missing.err, HasSubstr("none.txt"));
}

TEST(CliTest, AFolderOrScriptPathWithoutWhatItMustHoldOrNoDisplayExitsWithTwo) {
  TempDir dir;
  const std::string empty = dir.File("empty");
  std::filesystem::create_directories(empty);
  // The music and one picture, as a folder with most of its sprites lost would hold.
  const std::string sparse = dir.File("sparse");
  std::filesystem::create_directories(sparse + "/art");
  std::filesystem::create_directories(sparse + "/sounds");
  std::filesystem::copy_file(std::string(TOVELIN_SOURCE_DIR) + "/assets/art/bg_game.svg", sparse + "/art/bg_game.svg");
  std::filesystem::copy_file(std::string(TOVELIN_SOURCE_DIR) + "/assets/sounds/gameMusic.txt",
                             sparse + "/sounds/gameMusic.txt");
  // `env` changes the child's variables for one case. A nullopt removes one, which the last case
  // needs because RunProgram sets the dummy video driver by default.
  const struct {
    std::vector<std::string> args;
    std::map<std::string, std::optional<std::string>> env;
    std::string says;
  } cases[] = {
      {{"--headless", "--resources", empty}, {}, "--resources '" + empty + "' does not hold the rule tables"},
      {{"--headless", "--resources", dir.File("none")}, {}, "--resources '" + dir.File("none") + "' is not a folder"},
      {{"--headless", "--assets", empty}, {}, "--assets '" + empty + "' does not hold the art and sound recipes"},
      {{"--headless", "--assets", sparse}, {}, "/art/anchor.svg' is missing (and "},
      {{"--headless", "--input", empty}, {}, "--input '" + empty + "' is a folder; it must be an input script file"},
      // A window run where nothing can show it: SDL would fall back to drawing nowhere.
      {{"--level", "1"},
       {{"SDL_VIDEODRIVER", std::nullopt}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
       "no display: use --headless or run under a display"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", dir.File("data")});
    // RunProgram is called directly because RunApp takes no variables. The last case has neither
    // --headless nor --frames, so if it were not refused, the 30 seconds would end it; the exit
    // code would then be -1 and the check would fail.
    AppResult r = RunProgram(TOVELIN_BINARY, args, c.env, 30);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_THAT(r.err, HasSubstr(c.says));
  }
}

TEST(CliTest, AResourceFolderNeedsTheRuleTablesAndTheLevelAskedForOnly) {
  TempDir dir;
  const std::string res = dir.File("res");
  std::filesystem::create_directories(res + "/MapData");
  // Four rule tables and the board of level 7 alone. Asking for 7 must work without the other 49
  // boards.
  for (const char* table : {"config_aim_data", "config_star_evaluate_data", "pre_five_bubble_data", "ScoreRulesData",
                            "config_level_data_7"})
    std::filesystem::copy_file(std::string(TOVELIN_SOURCE_DIR) + "/resources/MapData/" + table + ".txt",
                               res + "/MapData/" + table + ".txt");
  const AppResult seven =
      RunApp({"--headless", "--resources", res, "--level", "7", "--frames", "5", "--data-dir", dir.File("data")});
  EXPECT_EQ(seven.exitCode, 0) << seven.err;
  // The same folder with a level whose board is absent: the message must give the full path of the
  // file looked for.
  const AppResult eight =
      RunApp({"--headless", "--resources", res, "--level", "8", "--frames", "5", "--data-dir", dir.File("data")});
  EXPECT_EQ(eight.exitCode, 2);
  EXPECT_THAT(eight.err, HasSubstr("does not hold the level asked for: '" + res + "/MapData/config_level_data_8.txt'"));
}

TEST(CliTest, AHeadlessRunWhoseScriptCanNoLongerActEndsAndSaysSo) {
  TempDir dir;
  const std::string script = dir.File("shots.txt");
  std::string fires;  // more than the level's shots
  // One shot per line, so the line number equals the number of the shot. The last check of this
  // test relies on that.
  for (int i = 1; i <= 80; ++i) fires += std::to_string(i) + " fire 60\n";
  const struct {
    const char* what;
    std::string script;
    const char* state;
    int line;  // of the event that can never act; 0: the one after the level's last shot
  } cases[] = {
      {"fires after the game is lost", fires, "lost", 0},
      {"a fire in a paused game", "200 back\n201 fire 90\n", "paused", 2},  // nothing resumes it
      {"a press of a control not on the screen", "1 fire 90\n2 press NextLevel\n3 fire 90\n", "live", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(script, c.script);
    // The state names both the report and the data directory, so each case needs a state of its
    // own to start without the saves of another.
    const std::string report = dir.File(std::string(c.state) + ".json");
    // There is no --frames, so the run must notice for itself that nothing more can happen.
    // Otherwise the 120 seconds end it and the exit code is not 0.
    AppResult r = RunApp(
        {"--headless", "--level", "1", "--input", script, "--report", report, "--data-dir", dir.File(c.state)}, 120);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string json = ReadFile(report);
    EXPECT_EQ(JsonString(json, "state"), c.state);
    EXPECT_EQ(JsonString(json, "ended"), "rest");
    // Many lines may be left over, as when the shots run out before the 80 fires do, but the
    // warning must come once.
    EXPECT_EQ(CountOf(r.err, "can never act"), 1) << r.err;
    const int line = c.line > 0 ? c.line : static_cast<int>(JsonNumber(json, "shotsAllowed").value_or(-2)) + 1;
    EXPECT_THAT(r.err, HasSubstr("Input script line " + std::to_string(line) + " can never act"));
  }
}

// The gem wallet as the engine store keeps it on disk, or none.
std::optional<int> StoredGems(const std::string& database) {
  // Opened read-only, so a database that is not there is not created and the answer is none.
  sqlite3* db = nullptr;
  std::optional<int> gems;
  if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'gem'", -1, &query, nullptr) == SQLITE_OK &&
        sqlite3_step(query) == SQLITE_ROW)
      gems = sqlite3_column_int(query, 0);
    // Finalizing a null statement does nothing, so this also serves when the prepare failed.
    sqlite3_finalize(query);
  }
  // SQLite usually hands out a handle even when opening fails, so the close stands outside the
  // test.
  sqlite3_close(db);
  return gems;
}

TEST(CliTest, AnAutoPlayedLevelIsWonAndItsProgressIsSaved) {
  TempDir dir;
  const std::string data = dir.File("data");
  const std::string report = dir.File("r.json");
  // The seed makes the auto-player's run repeatable. With no --frames, the run goes on until the
  // game is at rest.
  AppResult r =
      RunApp({"--headless", "--level", "1", "--autoplay", "--seed", "1", "--data-dir", data, "--report", report});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string json = ReadFile(report);
  EXPECT_EQ(JsonString(json, "state"), "won") << json;
  EXPECT_EQ(JsonString(json, "ended"), "rest");
  EXPECT_EQ(JsonNumber(json, "rescuedSquirrels"), JsonNumber(json, "requiredSquirrels"));

  const std::string prefs = ReadFile(data + "/PlayerPrefs.txt");
  EXPECT_THAT(prefs, HasSubstr("LevelStar-1 : "));
  // JsonNumber gives a double, which to_string would write with six decimals; the cast makes it a
  // whole number as in the saved text.
  EXPECT_THAT(prefs, HasSubstr("LevelHighScore-1 : " + std::to_string(static_cast<int>(*JsonNumber(json, "score")))));
  EXPECT_THAT(prefs, HasSubstr("LevelUnlocked-2 : True : System.Boolean"));
  const std::optional<int> gems = StoredGems(data + "/engine-prefs.sqlite");
  // Must stop the test when there is no value, since the next line dereferences it.
  ASSERT_TRUE(gems) << "no \"gem\" in the engine store";
  EXPECT_THAT(*gems, ::testing::AnyOf(100, 300, 500));
}

TEST(CliTest, TheHomeScreensEndlessButtonStartsEndlessPlay) {
  TempDir dir;
  // The run is started without a level or --endless, so only this press can lead from the home
  // screen to the game screen.
  WriteFile(dir.File("home.txt"), "1 press StartEndlessMode\n");
  const std::string report = dir.File("r.json");
  // At 60 frames a second, 900 frames give 15 seconds for the change of screen and the filling of
  // the board.
  AppResult r = RunApp({"--headless", "--input", dir.File("home.txt"), "--frames", "900", "--data-dir",
                        dir.File("data"), "--report", report});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json json = nlohmann::json::parse(ReadFile(report));
  EXPECT_EQ(json["scene"], "GameScene");
  EXPECT_EQ(json["mode"], "endless");
  EXPECT_EQ(json["stage"], 1);
  EXPECT_EQ(json["colours"], 4);
  EXPECT_EQ(json["state"], "live");
  EXPECT_GE(json["bubblesOnBoard"].get<int>(), 100);
}

TEST(CliTest, AnEndlessRunIsTheSameForTheSameSeedAndReportsItsStage) {
  TempDir dir;
  auto run = [&](const std::string& seed, const std::string& name) {
    const std::string report = dir.File(name);
    // Each run has its own data directory, so what one saves cannot change the next.
    AppResult r = RunApp({"--headless", "--endless", "--autoplay", "--seed", seed, "--frames", "3600", "--data-dir",
                          dir.File("data-" + name), "--report", report});
    // An ASSERT macro returns without a value, which a lambda returning a string does not allow,
    // so EXPECT is used here.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return ReadFile(report);
  };
  const std::string first = run("7", "a.json");
  // The reports are compared as whole texts, so anything that varies between equal runs, such as a
  // time or a path, must stay out of them.
  EXPECT_EQ(run("7", "b.json"), first);
  // A different seed must show in the report; otherwise the equality above could hold for a run
  // that ignores its seed.
  EXPECT_NE(run("8", "c.json"), first);

  const nlohmann::json report = nlohmann::json::parse(first);
  EXPECT_EQ(report["mode"], "endless");
  EXPECT_EQ(report["stage"], 1);
  EXPECT_EQ(report["stageTarget"], 200000);
  EXPECT_EQ(report["colours"], 4);
  EXPECT_EQ(report["shotsLeft"], -1);  // no end to the supply
  EXPECT_TRUE(report["danger"].is_boolean());
  EXPECT_TRUE(report["dangerTimer"].is_number());
  EXPECT_GT(report["score"].get<int>(), 0);  // the auto-player scored in a minute of play
}

}  // namespace
}  // namespace apptest
