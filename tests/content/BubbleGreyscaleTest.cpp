// SPDX-License-Identifier: MIT
// Every bubble kind tells its colours apart without hue: each colour's bubble is drawn at game
// size on the real game screen, the picture is turned to grey, and every two colours of a kind
// must differ clearly (the emblem's shape and the body's lightness carry the colour).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "board/IBubbleBoard.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "gameplay/GameplayController.h"
#include "tests/content/ContentFixture.h"

namespace contenttest {
namespace {

constexpr int kColours = 10;

// Grey levels (0..255, Rec. 601 weights) of the square around a bubble drawn alone at `at`.
std::vector<float> GreyBubble(engine::Engine& engine, const engine::Prefab& prefab, int id, engine::Vec3 at) {
  engine::GameObject* obj = engine.Instantiate(prefab, at, {});
  obj->GetComponent<Bubble>()->SetBubbleColor(id, false);
  std::vector<uint32_t> pixels;
  EXPECT_TRUE(engine.render().RenderOffscreen(540, 960, pixels));
  engine::Destroy(obj);
  engine.Step();
  const engine::Vec2 c = engine::Camera::main()->WorldToScreenPoint(at);
  const int r = 20;  // the bubble's visible radius at game size is about 20 pixels
  std::vector<float> grey;
  for (int y = static_cast<int>(c.y) - r; y < static_cast<int>(c.y) + r; ++y)
    for (int x = static_cast<int>(c.x) - r; x < static_cast<int>(c.x) + r; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * 540 + static_cast<size_t>(x)];
      grey.push_back(0.299f * static_cast<float>((p >> 16) & 0xff) + 0.587f * static_cast<float>((p >> 8) & 0xff) +
                     0.114f * static_cast<float>(p & 0xff));
    }
  return grey;
}

// The share of two grey pictures' pixels that differ by more than `levels`, in per cent.
float Apart(const std::vector<float>& a, const std::vector<float>& b, float levels = 40) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += std::abs(a[i] - b[i]) > levels ? 1 : 0;
  return 100.f * static_cast<float>(n) / static_cast<float>(a.size());
}

TEST_F(ContentTest, EveryTwoColoursOfABubbleKindDifferInGrey) {
  OpenGameScene(3);
  Step(400);
  controller->_bubbleBoard->gameObject()->SetActive(false);  // the bubble alone on the scenery
  const engine::Vec3 at{0, -1.2f, -1};
  struct Kind {
    const char* name;
    int firstId, step;
  };
  // Plain 1..10, ring squirrel 101..1001, blank 103..1003, changing 3001..3010.
  for (const Kind kind :
       {Kind{"plain", 1, 1}, Kind{"ring squirrel", 101, 100}, Kind{"blank", 103, 100}, Kind{"changing", 3001, 1}}) {
    std::vector<std::vector<float>> grey;
    for (int k = 0; k < kColours; ++k)
      grey.push_back(GreyBubble(engine(), controller->parts.BubblePrefab, kind.firstId + k * kind.step, at));
    float closest = 1e9f;
    std::string pair;
    for (int i = 0; i < kColours; ++i)
      for (int j = i + 1; j < kColours; ++j) {
        const float d = Apart(grey[static_cast<size_t>(i)], grey[static_cast<size_t>(j)]);
        if (d < closest) {
          closest = d;
          pair = std::to_string(i + 1) + " and " + std::to_string(j + 1);
        }
      }
    // A shape of its own: at least a 5 x 5 patch of the 40 x 40 square apart by a sixth of the
    // grey scale. The closest plain pair shows about twice that; the ring squirrels' tint and
    // tiny emblem used to show 2 pixels.
    EXPECT_GE(closest, 1.8f) << kind.name << ": colours " << pair << " differ clearly in only " << closest
                             << "% of the pixels";
  }
  EXPECT_EQ(Problems(), "");
}

}  // namespace
}  // namespace contenttest
