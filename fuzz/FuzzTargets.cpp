// SPDX-License-Identifier: MIT
#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/InputScript.h"
#include "data/BubbleIds.h"
#include "data/GlobalData.h"
#include "data/MapData.h"
#include "data/MyUtilities.h"
#include "data/PlayerPrefs.h"
#include "data/PrefsCipher.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;
using Utilities::PlayerPrefs;

// Feeds arbitrary bytes to the game's readers and checks what they must still guarantee
// afterwards. SetUp points storage and resources at a temporary directory; each target then writes
// its input there as a file, or passes it straight to a parser, and calls Fail on a broken rule.
// Targets lists them for a driver. The stores and tables are global state, so targets reset them
// to keep one input from affecting the next.
const char* const kRuleTables[] = {"MapData/config_aim_data", "MapData/config_star_evaluate_data",
                                   "MapData/pre_five_bubble_data", "MapData/ScoreRulesData"};

struct Dirs {
  std::string root;
  std::string data() const { return root + "/data"; }
  std::string resources() const { return root + "/res"; }
};

Dirs& TheDirs() {
  static Dirs dirs;
  return dirs;
}

// A file that cannot be read counts as empty text.
std::string ShippedText(const std::string& name) {
  return engine::Storage::ReadAllText(std::string(TOVELIN_SOURCE_DIR) + "/resources/" + name + ".txt").value_or("");
}

void WriteResource(const std::string& name, std::string_view text) {
  if (!engine::Storage::WriteAllText(TheDirs().resources() + "/" + name + ".txt", text)) Fail("cannot write " + name);
}

// Flushing twice through a fresh load must give the same file: whatever the store kept of the
// input, it writes it back in a form it reads the same way.
void CheckRoundTrip() {
  PlayerPrefs::SetInt("fuzz-marker", 1);
  if (!PlayerPrefs::Flush()) {
    // A failed flush counts as a finding only while the store says it can save.
    if (PlayerPrefs::CanSave()) Fail("a flush failed on a writable data directory");
    return;
  }
  const std::string first = engine::Storage::ReadAllText(PlayerPrefs::PlainFilePath()).value_or("<none>");
  // Drops what is held in memory, so the second pass has to start from the file just written.
  PlayerPrefs::ResetForTests();
  // The same marker value as before, so this write adds no difference of its own.
  PlayerPrefs::SetInt("fuzz-marker", 1);
  if (!PlayerPrefs::Flush()) Fail("the second flush failed");
  const std::string second = engine::Storage::ReadAllText(PlayerPrefs::PlainFilePath()).value_or("<none>");
  if (first != second) Fail("the preference file changed on a round trip:\n" + first + "\n--\n" + second);
}

void ClearData() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(TheDirs().data(), ec)) {
    if (entry.path().filename() != "device-id") fs::remove_all(entry.path(), ec);
  }
  // Entries in memory would otherwise outlive the deleted files and leak into the next input.
  PlayerPrefs::ResetForTests();
}

}  // namespace

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz: invariant broken: %s\n", what.c_str());
  std::abort();
}

void SetUp() {
  Dirs& d = TheDirs();
  // A root that is already set marks the work as done, so a repeated call changes nothing.
  if (!d.root.empty()) return;
  // Memory-backed when there is one: the preference store syncs every write.
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string tmpl = (base / "tovelin-fuzz-XXXXXX").string();
  // mkdtemp overwrites the X characters in place, hence the writable string.
  if (!::mkdtemp(tmpl.data())) Fail("cannot make a temporary directory");
  d.root = tmpl;
  fs::create_directories(d.data());
  fs::create_directories(d.resources() + "/MapData");
  engine::LogSystem::SetQuiet(true);
  engine::Storage::SetDataDirectory(d.data());
  engine::Resources::SetRoot(d.resources());
  // Starts from a full set of shipped tables, so RuleTables has to replace only one at a time.
  for (const char* table : kRuleTables) WriteResource(table, ShippedText(table));
  // The static behind TheDirs was built before this registration, so it is still alive when the
  // handler runs. Fail aborts, which skips exit handlers and leaves the directory behind.
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(TheDirs().root, ec);
  });
}

void TableReader(std::string_view data) {
  if (data.empty()) return;
  // Gives 1 to 24 columns, never 0: byte 30 makes 30 % 24 + 1 = 7.
  const int columns = static_cast<unsigned char>(data[0]) % 24 + 1;
  data.remove_prefix(1);
  const IntTable table = MyUtilities::ParseText(data, columns);
  if (table.cols() != columns) Fail("wrong column count");
  int lines = 0;
  bool inLine = false;
  // Counts the expected rows independently of the parser. A line starts at the first character
  // after a line end, so blank lines and the pair \r\n add nothing: "1\r\n\n2" is two rows.
  for (char ch : data) {
    const bool end = ch == '\r' || ch == '\n';
    if (!end && !inLine) ++lines;
    inLine = !end;
  }
  if (table.rows() != lines) Fail("wrong row count");
}

void LevelLoader(std::string_view data) {
  WriteResource("MapData/config_level_data_1", data);
  MapData map;
  if (!map.LoadData(1)) {  // refused (too many rows): nothing may be half loaded
    if (map.MapSizeY != 0 || !map.BubbleData.empty()) Fail("a refused level left a layout behind");
    return;
  }
  if (map.MapSizeY > MapData::kMaxRows) Fail("a level beyond the row bound was loaded");
  for (const BubbleEntry& e : map.BubbleData) {
    // Rows run downwards from 0, so a level of 3 rows allows y of 0, -1 and -2.
    if (e.y > 0 || e.y <= -map.MapSizeY) Fail("a bubble outside the level's rows");
    // A full row has 11 places (0 to 10), the others 10.
    if (e.x < 0 || e.x > (map.IsFullRow(e.y) ? 10 : 9)) Fail("a bubble outside its row");
    if (!BubbleIds::IsLevelId(e.id)) Fail("an unusable bubble id was kept");
  }
}

void RuleTables(std::string_view data) {
  if (data.empty()) return;
  // Byte 6 picks 6 % 4 = 2, the third table.
  const char* target = kRuleTables[static_cast<unsigned char>(data[0]) % 4];
  data.remove_prefix(1);
  WriteResource(target, data);
  // Clears the tables of an earlier load, so the checks below see this input's result.
  GlobalData::ResetForTests();
  if (!GlobalData::LoadLevelData()) Fail("rule tables that exist did not load");
  for (const auto& [level, squirrels] : GlobalData::LevelRequire)
    if (squirrels < 0 || squirrels > GlobalData::MAX_SQUIRRELS) Fail("squirrel count out of range");
  for (const auto& [level, star] : GlobalData::StarTarget) {
    // Element 0 is a shot count; elements 1 to 3 are star scores and have their own limit.
    if (star[0] < 0 || star[0] > GlobalData::MAX_SHOTS) Fail("shot count out of range");
    for (int i = 1; i < 4; ++i)
      if (star[static_cast<size_t>(i)] < 0 || star[static_cast<size_t>(i)] > GlobalData::MAX_STAR_SCORE)
        Fail("star score out of range");
  }
  if (GlobalData::PointReward.rows() < GlobalData::SCORE_RULE_ROWS) Fail("score table too short");
  for (int r = 0; r < GlobalData::PointReward.rows(); ++r)
    for (int c = 1; c < 3; ++c)
      if (GlobalData::PointReward.at(r, c) < 0 || GlobalData::PointReward.at(r, c) > GlobalData::MAX_POINT_REWARD)
        Fail("reward out of range");
  // Puts the shipped text back, so the next input again meets just one altered table.
  WriteResource(target, ShippedText(target));
  GlobalData::ResetForTests();
}

void PlainPrefs(std::string_view data) {
  // Must come before the write, because it deletes the files in the data directory.
  ClearData();
  if (!engine::Storage::WriteAllText(PlayerPrefs::PlainFilePath(), data)) Fail("cannot write the plain file");
  // The values read do not matter; the calls are made to see that reading survives the input.
  PlayerPrefs::GetInt("LevelStar-1", 0);
  PlayerPrefs::GetString("AudioEnable", "x");
  CheckRoundTrip();
}

void SecurePrefs(std::string_view data) {
  if (data.empty()) return;
  // The lowest bit decides: odd bytes encipher the rest, even ones store it as it is.
  const bool encipher = data[0] & 1;
  data.remove_prefix(1);
  ClearData();
  std::string file(data);
  if (encipher) {
    const auto key = Utilities::PrefsCipher::MakeKey(TOVELIN_CIPHER_PREFIX, engine::Device::UniqueIdentifier());
    // If enciphering fails, an empty file is tested instead.
    file = Utilities::PrefsCipher::Encrypt(data, key).value_or("");
  }
  if (!engine::Storage::WriteAllText(PlayerPrefs::SecureFilePath(), file)) Fail("cannot write the enciphered file");
  PlayerPrefs::GetInt("LevelStar-1", 0);
  CheckRoundTrip();
}

void InputScript(std::string_view data) {
  app::InputScript script;
  std::string error;
  if (!script.Parse(std::string(data), error)) {
    if (error.empty()) Fail("a refused script without a reason");
    return;
  }
  // Frames count from 1, so an event on frame 0 fails; several events may share a frame.
  long long last = 1;
  for (const app::ScriptEvent& ev : script.events()) {
    if (ev.frame < last) Fail("events out of frame order");
    last = ev.frame;
  }
}

// The flag is true for the three targets that strip a first byte, so a driver knows to put one
// before the seed text.
const std::vector<Target>& Targets() {
  static const std::vector<Target> targets = {
      {"table_reader",
       TableReader,
       true,
       {"resources/MapData/ScoreRulesData.txt", "resources/MapData/config_level_data_1.txt"}},
      {"level_loader",
       LevelLoader,
       false,
       {"resources/MapData/config_level_data_1.txt", "resources/MapData/config_level_data_7.txt",
        "resources/MapData/config_level_data_10.txt"}},
      {"rule_tables",
       RuleTables,
       true,
       {"resources/MapData/config_star_evaluate_data.txt", "resources/MapData/config_aim_data.txt",
        "resources/MapData/ScoreRulesData.txt"}},
      {"plain_prefs", PlainPrefs, false, {"fuzz/seeds/PlayerPrefs.txt"}},
      {"secure_prefs", SecurePrefs, true, {"fuzz/seeds/PlayerPrefs.txt"}},
      {"input_script", InputScript, false, {"fuzz/seeds/script.txt"}},
  };
  return targets;
}

const Target* FindTarget(std::string_view name) {
  for (const Target& t : Targets())
    if (name == t.name) return &t;
  return nullptr;
}

}  // namespace fuzz
