// SPDX-License-Identifier: MIT
#pragma once
// What the fuzzers feed: one function per reader of outside data, each taking any bytes at
// all. Each returns normally for every input; a crash, a sanitizer report or a broken
// invariant (checked inside, reported through Fail) is a finding. Used by the short mutation
// run in the test suite and by the libFuzzer harnesses of `make fuzz`.
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

// Once per process, before any target: a private data directory and resource root (so the
// player's own files are never touched), the log silenced.
void SetUp();

// The numeric table reader; the first byte picks the column count.
void TableReader(std::string_view data);
// A level file through MapData::LoadData.
void LevelLoader(std::string_view data);
// The four rule tables through GlobalData::LoadLevelData; the first byte picks which table
// gets the data (the others are the shipped ones).
void RuleTables(std::string_view data);
// "/PlayerPrefs.txt" as found at start: loaded, then written and read back.
void PlainPrefs(std::string_view data);
// "/AdvancedPlayerPrefs.txt": the first byte chooses raw bytes (the Base64 and cipher layer)
// or the rest enciphered with this device's key (the entries behind it).
void SecurePrefs(std::string_view data);
// An --input script.
void InputScript(std::string_view data);

struct Target {
  const char* name;
  void (*run)(std::string_view);
  bool modeByte;  // the first byte of an input chooses a mode (see above)
  // Seed files, relative to the source tree.
  std::vector<std::string> seeds;
};
// Every target with its seeds.
const std::vector<Target>& Targets();
// The target of that name, or null.
const Target* FindTarget(std::string_view name);

// Reports a broken invariant on stderr and aborts.
[[noreturn]] void Fail(const std::string& what);

}  // namespace fuzz
