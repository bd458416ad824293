// SPDX-License-Identifier: MIT
// The star bar's three markers stay readable whatever the thresholds: at their rule places
// when they are apart, spread to the least gap (in order, on the bar) when they crowd.
#include <gtest/gtest.h>

#include <array>

#include "engine/render/UIRect.h"
#include "gameplay/GameplayController.h"
#include "gameplay/ScoreModel.h"
#include "tests/content/ContentFixture.h"

namespace {

constexpr float kLength = 266, kGap = 24;

TEST(StarMarkersTest, CrowdedMarkersSpreadAndOthersKeepTheirPlace) {
  // Apart: where the rules put them, the three-star marker at 1 / 1.15 of the bar.
  const std::array<float, 3> apart = ScoreModel::StarMarkerPlaces({1000, 2000, 3000}, kLength, kGap);
  EXPECT_NEAR(apart[2], kLength * 3000 / 3450, 1e-3f);
  EXPECT_NEAR(apart[0], kLength * 1000 / 3450, 1e-3f);
  EXPECT_EQ(ScoreModel::StarMarkerPlaces({1000, 2000, 3000}, kLength, 0), apart);

  const std::array<std::array<int, 3>, 6> crowded = {{
      {1000, 2900, 3000},  // the last two nearly meet
      {2990, 2995, 3000},  // all three at the end
      {0, 10, 20},         // all three at the start
      {3000, 3000, 3000},
      {0, 0, 0},
      {5000, 1000, 3000},  // out of order in the table
  }};
  for (const auto& targets : crowded) {
    SCOPED_TRACE(::testing::PrintToString(targets));
    const std::array<float, 3> x = ScoreModel::StarMarkerPlaces(targets, kLength, kGap);
    EXPECT_GE(x[0], 0.f);
    EXPECT_LE(x[2], kLength);
    EXPECT_GE(x[1] - x[0], kGap - 1e-3f);
    EXPECT_GE(x[2] - x[1], kGap - 1e-3f);
  }
}

}  // namespace

namespace contenttest {
namespace {

TEST_F(ContentTest, TheShippedLevelsShowThreeSeparateStarMarkers) {
  for (int level : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
    SCOPED_TRACE(level);
    OpenGameScene(level);
    std::array<float, 3> x{};
    for (size_t i = 0; i < 3; ++i)
      x[i] = controller->parts.hud.StarTargetFlags[i]->GetComponent<engine::UIRect>()->anchoredPosition.x;
    EXPECT_GE(x[1] - x[0], kGap - 1e-3f);
    EXPECT_GE(x[2] - x[1], kGap - 1e-3f);
  }
}

}  // namespace
}  // namespace contenttest
