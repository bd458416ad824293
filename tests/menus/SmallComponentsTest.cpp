// SPDX-License-Identifier: MIT
// The six small display components: the frame-rate read-out's text and colour, a falling
// star's fresh starts, the width scale for a screen shape, a strip's wrap and hold, an
// animated colour relayed to a world text, and the animation switches.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "menus/DisableAnimator.h"
#include "menus/FPSDisplay.h"
#include "menus/MeshAnimationAdapter.h"
#include "menus/MultiResolution.h"
#include "menus/ParallaxScrolling.h"
#include "menus/StarParticle.h"
#include "tests/support/TestEngine.h"

namespace {

constexpr int kSeconds = 60;

class SmallComponentsTest : public ::testing::Test {
 protected:
  testing_support::TestEngine e;
};

TEST_F(SmallComponentsTest, FrameRateReadOutTextAndColour) {
  struct Case {
    float fps;
    const char* text;
    unsigned colour;
  } cases[] = {{25, "25.00 FPS", 0xffd23c},
               {8, "8.00 FPS", 0xff4040},
               {60, "60.00 FPS", 0x50e050},
               {29.999f, "30.00 FPS", 0xffd23c}};
  for (const Case& c : cases) {
    engine::GameObject* obj = e->CreateObject("FPS");
    auto* label = obj->AddComponent<engine::UIText>();
    auto* fps = obj->AddComponent<FPSDisplay>();
    fps->Start();  // by hand: a frame of the engine would add the machine's own frame time
    // Half a second of frames at that rate: the read-out comes once the interval is over.
    const int frames = static_cast<int>(std::ceil(fps->updateInterval * c.fps));
    for (int i = 0; i < frames - 1; ++i) fps->Tick(1 / c.fps);
    EXPECT_EQ(label->text, "") << c.fps;
    fps->Tick(1 / c.fps);
    EXPECT_EQ(label->text, c.text);
    EXPECT_EQ(label->color, engine::Color::Hex(c.colour)) << c.fps;
    EXPECT_EQ(fps->frames, 0);
    e->Destroy(obj);
    e.Step();
  }
}

TEST_F(SmallComponentsTest, StarStartsOverWithinItsRanges) {
  engine::GameObject* spawn = e->CreateObject("Spawn");
  spawn->AddComponent<engine::UIRect>();
  engine::GameObject* obj = e->CreateObject("Star", spawn);
  auto* rect = obj->AddComponent<engine::UIRect>();
  auto* body = obj->AddComponent<engine::Rigidbody2D>();
  auto* star = obj->AddComponent<StarParticle>();
  e.Step();
  float smallest = 100, largest = -1, lowest = 1000, highest = -1;
  for (int i = 0; i < 400; ++i) {
    star->Reset();
    const float side = rect->sizeDelta.x;
    EXPECT_EQ(side, rect->sizeDelta.y);
    EXPECT_EQ(side, std::floor(side));
    EXPECT_NEAR(body->mass, (1 - side / 50) * 0.5f, 0.01f);
    smallest = std::min(smallest, side);
    largest = std::max(largest, side);
    lowest = std::min(lowest, rect->anchoredPosition.y);
    highest = std::max(highest, rect->anchoredPosition.y);
  }
  EXPECT_GE(smallest, 0);
  EXPECT_LE(largest, 50);
  EXPECT_GE(lowest, 200);
  EXPECT_LE(highest, 299);
  EXPECT_GT(largest - smallest, 40);  // the draws really spread
  // Gravity pulls it down; below -800 it starts over from the top.
  body->gravityScale = 40;
  star->Reset();
  const float start = star->anchoredY();
  e.Step(kSeconds / 2);
  EXPECT_LT(star->anchoredY(), start);
  obj->localPosition.y = -2000;
  e.Step();
  EXPECT_GE(star->anchoredY(), 200);
}

TEST_F(SmallComponentsTest, WidthFollowsTheScreenShape) {
  EXPECT_FLOAT_EQ(MultiResolution::ScaleFor(1080, 1920), 0.9375f);
  EXPECT_FLOAT_EQ(MultiResolution::ScaleFor(480, 800), 1.f);
  engine::GameObject* obj = e->CreateObject("Strip");
  obj->localScale = {2, 3, 1};
  auto* fit = obj->AddComponent<MultiResolution>();
  e.Step();
  EXPECT_FLOAT_EQ(fit->percentScale, 0.9375f);  // the 9:16 viewport
  EXPECT_FLOAT_EQ(obj->localScale.x, 1.875f);
  EXPECT_FLOAT_EQ(obj->localScale.y, 3.f);
}

TEST_F(SmallComponentsTest, StripsWrapSidewaysOrHoldTheirHeight) {
  engine::GameObject* cloud = e->CreateObject("Cloud");
  auto* rect = cloud->AddComponent<engine::UIRect>();
  rect->anchoredPosition = {95, 10};
  auto* wrap = cloud->AddComponent<ParallaxScrolling>();
  wrap->Velocity = {300, 60};  // 5 and 1 a frame
  wrap->VerticalLimit = {-100, 100};
  e.Step();
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 100);
  EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 11);
  e.Step();
  EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -100);  // past the high end: back at the low one

  engine::GameObject* leaf = e->CreateObject("Leaf");
  leaf->localPosition = {0, 5, 0};
  auto* hold = leaf->AddComponent<ParallaxScrolling>();
  hold->Velocity = {60, -180};  // 1 and -3 a frame
  hold->HorizontalLimit = {0, 50};
  hold->VerticalParallax = false;
  e.Step(3);
  EXPECT_FLOAT_EQ(leaf->localPosition.y, 0);  // held on the limit it crossed
  EXPECT_FLOAT_EQ(leaf->localPosition.x, 3);  // and still drifting sideways
}

TEST_F(SmallComponentsTest, AnimatedColourReachesTheWorldText) {
  engine::GameObject* obj = e->CreateObject("Title");
  auto* mesh = obj->AddComponent<engine::TextMesh>();
  mesh->color = engine::Color::Hex(0x102030);
  auto* relay = obj->AddComponent<MeshAnimationAdapter>();
  auto clip = std::make_shared<engine::AnimationClip>("Glow", 1.f);
  clip->Tint("", {{0, engine::Color::Hex(0xff0000)}, {1, engine::Color::Hex(0x0000ff)}});
  auto* anim = obj->AddComponent<engine::Animator>();
  anim->AddState("Glow", clip);
  anim->SetDefaultState("Glow", false);
  e.Step();
  EXPECT_EQ(relay->color, engine::Color::Hex(0x102030));  // taken from the text on start
  anim->Play("Glow");
  e.Step(kSeconds + 2);
  EXPECT_EQ(mesh->color, engine::Color::Hex(0x0000ff));
}

TEST_F(SmallComponentsTest, AnimationEventsSwitchOffTheAnimatorAndRemoveTheObject) {
  engine::GameObject* obj = e->CreateObject("Popup");
  auto clip = std::make_shared<engine::AnimationClip>("Pop", 0.1f);
  clip->Scale("", engine::AnimationCurve({{0, 0.5f}, {0.1f, 1}}));
  clip->Event(engine::AnimationClip::kAtEnd, &DisableAnimator::DisableOn);
  auto* anim = obj->AddComponent<engine::Animator>();
  anim->AddState("Pop", clip);
  anim->SetDefaultState("Pop");
  obj->AddComponent<DisableAnimator>();
  e.Step(10);
  EXPECT_FALSE(anim->enabled());
  EXPECT_FLOAT_EQ(obj->localScale.x, 1);

  engine::Ref<engine::GameObject> alive = obj;
  obj->GetComponent<DisableAnimator>()->Suicide();
  e.Step(5);
  EXPECT_TRUE(alive);
  e.Step(2);
  EXPECT_FALSE(alive);
}

}  // namespace
