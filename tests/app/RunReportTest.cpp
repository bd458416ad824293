// SPDX-License-Identifier: MIT
// The run report read back by a JSON library: strings come through whatever they hold, and
// every key keeps its type.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/RunReport.h"
#include "tests/support/TestEngine.h"

namespace {

TEST(RunReportTest, AStringWithQuotesBackslashesAndControlCharactersReadsBackAsItWas) {
  testing_support::TestEngine engine;
  const std::string name = "say \"hi\" \\ C:\\dir\ttab\nline\x01\x1f end/";
  engine->RegisterScene(name, [](engine::Engine&) {});
  engine->LoadSceneImmediately(name);
  engine.Step(3);

  const std::string text = app::RunReportJson(*engine, app::RunEnd::Quit);
  ASSERT_TRUE(nlohmann::json::accept(text)) << text;
  const nlohmann::json report = nlohmann::json::parse(text);
  EXPECT_EQ(report.at("scene"), name);
  EXPECT_EQ(report.at("frames"), 3);
  EXPECT_EQ(report.at("state"), "none");  // no game on this screen
  EXPECT_EQ(report.at("ended"), "quit");
  EXPECT_EQ(text.back(), '\n');
}

// Asked for while the game plays (a web page's report()), the report has every key, and the
// end is null until there is one.
TEST(RunReportTest, ARunStillPlayingHasNoEndYet) {
  testing_support::TestEngine engine;
  engine->RegisterScene("Blank", [](engine::Engine&) {});
  engine->LoadSceneImmediately("Blank");
  engine.Step(2);
  const nlohmann::json playing = nlohmann::json::parse(app::RunReportJson(*engine, std::nullopt));
  const nlohmann::json ended = nlohmann::json::parse(app::RunReportJson(*engine, app::RunEnd::Rest));
  EXPECT_TRUE(playing.at("ended").is_null());
  EXPECT_EQ(ended.at("ended"), "rest");
  nlohmann::json same = playing;
  same["ended"] = "rest";
  EXPECT_EQ(same, ended);
}

}  // namespace
