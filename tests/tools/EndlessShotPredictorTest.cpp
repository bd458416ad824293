// SPDX-License-Identifier: MIT
// The shot predictor on the sinking endless board: shots fired through the real input path at a
// fan of angles, while the mass creeps down, land on the cell the predictor names (rows numbered
// upward), and the pass bursts and drops what it names, with the mass hanging from its top row.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "board/Bubble.h"
#include "board/ShotPredictor.h"
#include "tests/board/endless/EndlessFixture.h"
#include "tools/autoplay/AutoPlayer.h"

namespace endlesstest {
namespace {

using Cells = std::vector<std::pair<int, int>>;

Cells Pairs(const std::vector<BoardGrid::Cell>& cells) {
  Cells out;
  for (const BoardGrid::Cell& c : cells) out.emplace_back(c.x, c.y);
  return out;
}

Cells Listed(const std::vector<engine::Ref<Bubble>>& list) {
  Cells out;
  for (const auto& b : list)
    if (b) out.emplace_back(b->_positionX, b->_positionY);
  return out;
}

TEST_F(EndlessTest, ThePredictorFollowsTheSinkingMass) {
  int bursting = 0;
  for (float degrees : {18.f, 40.f, 63.f, 80.f, 90.f, 104.f, 125.f, 148.f, 164.f}) {
    SCOPED_TRACE("fired at " + std::to_string(degrees) + " degrees");
    OpenEndless();
    Live();
    PlaceLowestAt(1.8f);  // the creep: 0.005 a frame for the whole flight
    WaitForLoadedBubble();
    Bubble* shot = controller->_loadedBubble.get();
    const engine::Vec3 launcher = controller->parts.LoadedPosition->position();
    const std::optional<engine::Vec2> aim = tools::AimPoint(*controller, degrees);
    ASSERT_TRUE(aim);

    // As the auto-player does: the snapshot before the press frame, one frame on for the release.
    BoardSnapshot snapshot = SnapshotOf(*endless);
    ASSERT_NE(snapshot.driftPerFrame, 0.f);
    snapshot.Advance(1);
    const ShotPredictor predictor(std::move(snapshot));
    const ShotOutcome predicted = predictor.Predict(launcher, degrees, shot->ID, controller->_FlyingSpeedDiv);
    ASSERT_TRUE(predicted.lands);

    PointerDown({aim->x, aim->y, 0});
    Step();
    PointerUp({aim->x, aim->y, 0});
    for (int frame = 0; frame < 600 && endless->_lastFlyingBubble != shot; ++frame) Step();
    ASSERT_EQ(endless->_lastFlyingBubble.get(), shot) << "the shot never landed";
    EXPECT_EQ((std::pair{shot->_positionX, shot->_positionY}), (std::pair{predicted.cellX, predicted.cellY}));
    Step();  // the pass
    EXPECT_EQ(Listed(controller->KillList), Pairs(predicted.burstCells));
    EXPECT_EQ(Listed(controller->DropList), Pairs(predicted.droppedCells));
    if (predicted.burst > 0) ++bursting;
  }
  RecordProperty("bursting", bursting);
}

}  // namespace
}  // namespace endlesstest
