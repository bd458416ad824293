// SPDX-License-Identifier: MIT
// The man page, written from the option table, says what the program does: every option, every
// key a run's report holds, the input-script keys the reader takes.
#include "app/ManPage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "app/InputScript.h"
#include "app/OptionTable.h"
#include "tests/app/AppRun.h"

namespace apptest {
namespace {

using testing::HasSubstr;
using testing_support::TempDir;

std::string Page() { return app::ManPage({"9.9.9", "January 2027", "/usr/games/tovelin", "../share/games/tovelin",
                                          "/usr/share/games/tovelin"}); }

// Roff escapes a hyphen; this reads the page back as text for the searches below.
std::string Plain(std::string page) { return std::regex_replace(page, std::regex(R"(\\-)"), "-"); }

TEST(ManPage, ListsEveryOptionOfTheHelpAndTheFolders) {
  const std::string page = Plain(Page());
  EXPECT_EQ(page.rfind(".\\\"", 0), 0u);
  EXPECT_THAT(page, HasSubstr(".TH TOVELIN 6 \"January 2027\" \"tovelin 9.9.9\""));
  for (const app::OptionInfo& o : app::OptionTable()) EXPECT_THAT(page, HasSubstr("\\fB" + o.name + "\\fP"));
  for (const char* text : {"/usr/share/games/tovelin for /usr/games/tovelin", "$XDG_CACHE_HOME/tovelin",
                           "$XDG_STATE_HOME/tovelin/tovelin.log", ".SH EXIT STATUS", "no display"})
    EXPECT_THAT(page, HasSubstr(text));
  // No line of text may start with a roff control character by accident.
  EXPECT_FALSE(std::regex_search(page, std::regex(R"(\n'[^\n]*)")));
}

TEST(ManPage, NamesEveryKeyOfTheReportOnEachScreen) {
  const std::string page = Plain(Page());
  const std::vector<std::vector<std::string>> runs = {
      {"--headless", "--frames", "30"},
      {"--headless", "--frames", "30", "--scene", "LevelSelect"},
      {"--headless", "--frames", "30", "--level", "1"},
      {"--headless", "--frames", "30", "--endless"},
  };
  for (std::vector<std::string> args : runs) {
    TempDir dir;
    args.insert(args.end(), {"--report", dir.File("r.json"), "--data-dir", dir.File("data")});
    AppResult r = RunApp(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = nlohmann::json::parse(ReadFile(dir.File("r.json")));
    for (const auto& [key, value] : report.items()) EXPECT_THAT(page, HasSubstr(key)) << "the report key " << key;
  }
}

TEST(ManPage, TheScriptKeysItListsAreTheOnesTheReaderTakes) {
  const std::string page = Plain(Page());
  const std::smatch keys = [&] {
    std::smatch m;
    std::regex_search(page, m, std::regex(R"(a key: ([A-Za-z0-9 ]+)\.)"));
    return m;
  }();
  ASSERT_FALSE(keys.empty());
  std::istringstream names(keys[1].str());
  std::string name;
  int count = 0;
  for (; names >> name; ++count) {
    app::InputScript script;
    std::string error;
    EXPECT_TRUE(script.Parse("1 key " + name + " down\n", error)) << name << ": " << error;
  }
  EXPECT_GE(count, 19);
}

}  // namespace
}  // namespace apptest
