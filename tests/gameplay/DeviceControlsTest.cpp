// SPDX-License-Identifier: MIT
// Keys and pads on the real game screen of shipped level 1: a game won by keys alone and one
// by the pad alone; the landing preview names the cell the fired bubble lands in, bounces
// included; and a press that closes the pause panel never aims or fires, by any device.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "board/Bubble.h"
#include "board/BubbleBoard.h"
#include "board/ShotPredictor.h"
#include "data/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/UIFocusRing.h"
#include "gameplay/DeviceAimController.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "gameplay/LandingPreview.h"
#include "tests/support/ClassState.h"
#include "tests/support/GameScreen.h"
#include "tests/support/ScreenInput.h"
#include "tests/support/TestEngine.h"

namespace {

using engine::Key;
using engine::PadButton;

// Far more than level 1 takes, opening and end sequence included.
constexpr int kMaxFrames = 60 * 150;

class DeviceControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::ForgetClassWideState();
    engine_ = std::make_unique<testing_support::TestEngine>(1);
    const testing_support::GameScreen s = testing_support::OpenGameScreen(**engine_, 1);
    gc = s.controller;
    controls = s.controls;
    ASSERT_NE(gc, nullptr);
    preview = engine::FindObjectOfType<LandingPreview>(true);
    ASSERT_NE(preview, nullptr);
  }
  void TearDown() override {
    engine_.reset();
    testing_support::ForgetClassWideState();
  }
  engine::Engine& e() { return engine_->get(); }
  engine::Input& in() { return e().input(); }
  void Step(int frames = 1) { engine_->Step(frames); }
  void Tap(Key k) {
    in().QueueKeyDown(k);
    in().QueueKeyUp(k);
  }
  void Tap(PadButton b) {
    in().QueuePadButton(b, true);
    in().QueuePadButton(b, false);
  }

  // Play is live, nothing moves, the board has stopped gliding.
  bool Settled() {
    const float y = gc->_bubbleBoard->gameObject()->position().y;
    const bool still = y == lastBoardY_;
    lastBoardY_ = y;
    return still && gc->ReadyToFire() && gc->FlyingBubbles().empty() && gc->KillList.empty() && gc->DropList.empty();
  }
  void WaitUntilSettled(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !Settled(); ++i) Step();
    ASSERT_TRUE(Settled()) << "play did not settle";
  }
  // The angle the predictor likes best for the loaded bubble (as the auto-player scores it).
  float BestAngle() {
    ShotPredictor predictor(SnapshotOf(*gc->_bubbleBoard));
    const engine::Vec3 from = gc->_loadedBubble->gameObject()->position();
    float best = 90, bestScore = -1e9f;
    for (float deg = 12.f; deg <= 168.f; deg += 0.5f) {
      const ShotOutcome o = predictor.Predict(from, deg, gc->_loadedBubble->ID, gc->_FlyingSpeedDiv);
      if (o.lands && o.score > bestScore) {
        bestScore = o.score;
        best = deg;
      }
    }
    return best;
  }
  // Points the pad's stick along `degrees` and gives the aim a frame to follow.
  void StickAt(float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    in().QueuePadStick({std::cos(a), std::sin(a)});
    Step();
  }

  std::unique_ptr<testing_support::TestEngine> engine_;
  GameplayController* gc = nullptr;
  GameSceneController* controls = nullptr;
  LandingPreview* preview = nullptr;
  float lastBoardY_ = 1e9f;
};

// ---------------------------------------------------------------- whole games

// Turns the aim with the arrow keys to within a fine step of `target`: held while far (the
// turn speeds up), then taps, then Shift-taps.
void SteerWithKeys(const std::function<float()>& aim, float target, const std::function<void(Key, bool)>& key,
                   const std::function<void(int)>& step, const std::function<bool()>& playing) {
  // The last shot's falls may still end the game while the aim turns.
  for (int guard = 0; guard < 2000 && playing(); ++guard) {
    const float diff = target - aim();
    const Key k = diff > 0 ? Key::Left : Key::Right;
    if (std::fabs(diff) > 12.f) {
      key(k, true);
      step(1);
      key(k, false);
      step(1);
      continue;
    }
    const bool fine = std::fabs(diff) < DeviceAimController::kStep;
    if (std::fabs(diff) <= DeviceAimController::kFineStep / 2) return;
    if (fine) key(Key::Shift, true);
    key(k, true);
    step(1);
    key(k, false);
    if (fine) key(Key::Shift, false);
    step(1);
  }
}

struct Device {
  const char* name;
  bool keys;
};

class DeviceWinTest : public DeviceControlsTest, public ::testing::WithParamInterface<Device> {};

TEST_P(DeviceWinTest, WinsLevelOneWithThatDeviceAlone) {
  const bool keys = GetParam().keys;
  // The opening is skipped by the device's fire button, like a player in a hurry.
  for (int i = 0; i < 240 && !gc->gameStarted; ++i) {
    if (i == 40) keys ? Tap(Key::Space) : Tap(PadButton::A);
    Step();
  }
  ASSERT_TRUE(gc->gameStarted);
  int shots = 0;
  while (e().frameCount() < kMaxFrames && !gc->gameEnded) {
    if (!Settled()) {
      Step();
      continue;
    }
    const float target = BestAngle();
    if (keys) {
      SteerWithKeys([this] { return gc->aimDegrees; }, target,
                    [this](Key k, bool down) { down ? in().QueueKeyDown(k) : in().QueueKeyUp(k); },
                    [this](int n) { Step(n); }, [this] { return !gc->gameEnded; });
      if (gc->gameEnded) break;
      Tap(Key::Space);
    } else {
      StickAt(target);
      Tap(PadButton::A);
      Step();
      in().QueuePadStick({0, 0});
    }
    Step(2);
    ASSERT_FALSE(gc->FlyingBubbles().empty() && !gc->gameEnded && gc->ReadyToFire()) << "the shot did not leave";
    ++shots;
    Step(8);
  }
  EXPECT_EQ(gc->gameResult, 1) << GetParam().name << " lost after " << shots << " shots";
  EXPECT_EQ(gc->_usingArrow, false) << "the pointer was never used";
}

INSTANTIATE_TEST_SUITE_P(Devices, DeviceWinTest, ::testing::Values(Device{"keys", true}, Device{"pad", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- turning by keys

TEST_F(DeviceControlsTest, HeldKeysTurnFasterTheLongerTheyAreHeldShiftFinelyAndStopAtThePointersLimits) {
  for (int i = 0; i < 600 && !gc->gameStarted; ++i) Step();
  WaitUntilSettled();
  auto* keys = e().FindObjectOfType<DeviceAimController>();
  // Held, a key is precise at first and fast only after a while: under ten degrees in the
  // first second, then the next half second turns further than that whole second.
  const float start = gc->aimDegrees;
  in().QueueKeyDown(Key::Left);
  Step(61);
  const float second = gc->aimDegrees;
  Step(30);
  in().QueueKeyUp(Key::Left);
  Step();
  EXPECT_GT(second, start);
  EXPECT_LT(second - start, 10.f);
  EXPECT_GT(gc->aimDegrees - second, 1.5f * (second - start));
  EXPECT_TRUE(gc->_displayingArrow) << "the guide shows while aiming by keys";

  // With Shift, a second held turns only a few degrees (D turns the other way).
  const float before = gc->aimDegrees;
  in().QueueKeyDown(Key::Shift);
  in().QueueKeyDown(Key::D);
  Step(61);
  in().QueueKeyUp(Key::D);
  in().QueueKeyUp(Key::Shift);
  Step();
  EXPECT_LT(gc->aimDegrees, before);
  EXPECT_GT(gc->aimDegrees, before - (DeviceAimController::kFineStep + DeviceAimController::kFineRate + 0.5f));

  // Held long, the aim rests at the last angle the pointer could reach in the aiming area, and
  // a shot fired there leaves.
  in().QueueKeyDown(Key::Right);
  Step(240);
  in().QueueKeyUp(Key::Right);
  Step();
  EXPECT_FLOAT_EQ(gc->aimDegrees, keys->minDegrees());
  EXPECT_LT(keys->minDegrees(), 20.f);
  const engine::Vec3 l = gc->parts.LoadedPosition->position();
  const float a = keys->minDegrees() * engine::kDeg2Rad;
  bool inside = false;
  for (float d = 0.5f; d < 7.f && !inside; d += 0.05f)
    inside =
        GameplayController::IsInside({l.x + std::cos(a) * d, l.y + std::sin(a) * d, 0}, gc->parts.touchableArea.get());
  EXPECT_TRUE(inside) << "the pointer cannot aim there";
  Tap(Key::Enter);
  Step(2);
  EXPECT_EQ(gc->FlyingBubbles().size(), 1u);
}

// ---------------------------------------------------------------- landing preview

// An aim, and whether its shot must bounce off a wall on its way (the shallow ones do; the
// steeper ones may or may not, as the board lies).
struct PreviewCase {
  float degrees;
  bool mustBounce;
};

void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.degrees << " degrees"; }

std::string PreviewCaseName(const ::testing::TestParamInfo<PreviewCase>& info) {
  return "Degrees" + std::to_string(static_cast<int>(info.param.degrees));
}

class PreviewLandingTest : public DeviceControlsTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewLandingTest, PreviewShowsTheCellTheShotLandsIn) {
  const PreviewCase c = GetParam();
  for (int i = 0; i < 600 && !gc->gameStarted; ++i) Step();
  WaitUntilSettled();
  StickAt(c.degrees);
  Step();
  ASSERT_TRUE(preview->shown());
  EXPECT_FLOAT_EQ(gc->aimDegrees, c.degrees);
  const BoardGrid::Cell shown = preview->cell();
  if (c.mustBounce) {
    EXPECT_GT(preview->bounces(), 0);
  }
  const engine::Ref<Bubble> fired = gc->_loadedBubble.get();
  Tap(PadButton::A);
  Step();
  in().QueuePadStick({0, 0});
  for (int i = 0; i < 300 && fired && fired->isMoving; ++i) Step();
  ASSERT_TRUE(fired) << "the shot left the board";
  EXPECT_FALSE(fired->isMoving);
  EXPECT_EQ(fired->_positionX, shown.x);
  EXPECT_EQ(fired->_positionY, shown.y);
}

// Straight up, either side, and shallow shots that bounce off one wall or both.
INSTANTIATE_TEST_SUITE_P(Aims, PreviewLandingTest,
                         ::testing::Values(PreviewCase{90.f, false}, PreviewCase{64.f, false}, PreviewCase{117.f, false},
                                           PreviewCase{33.f, true}, PreviewCase{148.f, true}, PreviewCase{21.f, true},
                                           PreviewCase{160.f, true}, PreviewCase{14.f, true}, PreviewCase{166.f, true}),
                         PreviewCaseName);

// The endless mass sinks while the keys turn the aim: the preview follows it and still names
// the cell the shot comes to rest in, bounces included.
class EndlessPreviewTest : public DeviceControlsTest, public ::testing::WithParamInterface<PreviewCase> {
 protected:
  // A bare engine: each case opens its endless screen itself.
  void SetUp() override {
    testing_support::ForgetClassWideState();
    engine_ = std::make_unique<testing_support::TestEngine>(1);
  }
};

TEST_P(EndlessPreviewTest, OnTheSinkingEndlessBoardKeysAimAndThePreviewNamesTheLandingCell) {
  const PreviewCase c = GetParam();
  const testing_support::GameScreen s = testing_support::OpenGameScreen(**engine_, 1, GlobalData::ENDLESS_MODE);
  gc = s.controller;
  ASSERT_NE(gc, nullptr);
  preview = engine::FindObjectOfType<LandingPreview>(true);
  ASSERT_NE(preview, nullptr);
  for (int i = 0; i < 900 && !(gc->gameStarted && gc->ReadyToFire() && gc->FlyingBubbles().empty()); ++i) Step();
  ASSERT_TRUE(gc->ReadyToFire());
  GameSettings::SetLandingPreview(true);  // endless play starts without it
  Tap(Key::A);                            // the keys take up the aim
  Step(2);
  SteerWithKeys([this] { return gc->aimDegrees; }, c.degrees,
                [this](Key k, bool down) { down ? in().QueueKeyDown(k) : in().QueueKeyUp(k); },
                [this](int n) { Step(n); }, [this] { return !gc->gameEnded; });
  const float boardY = gc->_bubbleBoard->gameObject()->position().y;
  Step();
  ASSERT_NE(gc->_bubbleBoard->gameObject()->position().y, boardY) << "the mass should be sinking";
  ASSERT_TRUE(preview->shown());
  const BoardGrid::Cell shown = preview->cell();
  if (c.mustBounce) {
    EXPECT_GT(preview->bounces(), 0);
  }
  const engine::Ref<Bubble> fired = gc->_loadedBubble.get();
  Tap(Key::Space);
  Step();
  ASSERT_TRUE(fired && fired->isMoving) << "the shot did not leave";
  for (int i = 0; i < 300 && fired && fired->isMoving; ++i) Step();
  ASSERT_TRUE(fired) << "the shot left the board";
  EXPECT_EQ(fired->_positionX, shown.x);
  EXPECT_EQ(fired->_positionY, shown.y);
}

INSTANTIATE_TEST_SUITE_P(Aims, EndlessPreviewTest,
                         ::testing::Values(PreviewCase{90.f, false}, PreviewCase{58.f, false}, PreviewCase{124.f, false},
                                           PreviewCase{30.f, true}, PreviewCase{151.f, true}, PreviewCase{18.f, true}),
                         PreviewCaseName);

TEST_F(DeviceControlsTest, PreviewFollowsTheSettingAndHidesWhileNotAiming) {
  for (int i = 0; i < 600 && !gc->gameStarted; ++i) Step();
  WaitUntilSettled();
  EXPECT_FALSE(preview->shown()) << "nobody aims yet";
  StickAt(80);
  EXPECT_TRUE(preview->shown());
  EXPECT_FALSE(preview->burstCells().empty() && preview->cell().y == 0);
  GameSettings::SetLandingPreview(false);
  Step();
  EXPECT_FALSE(preview->shown());
  GameSettings::SetLandingPreview(true);
  Step();
  EXPECT_TRUE(preview->shown());
}

TEST_F(DeviceControlsTest, PullingOutThePadMidAimPausesTheGame) {
  for (int i = 0; i < 600 && !gc->gameStarted; ++i) Step();
  WaitUntilSettled();
  in().QueuePadAdded();
  StickAt(70);
  in().QueuePadButton(PadButton::A, true);  // held, not yet released: the pad fires on the press
  in().QueuePadRemoved();
  const int shots = gc->ShotsLeft();
  Step(3);
  // The press went off as the player pressed it; the pad's going pauses the game after it.
  EXPECT_EQ(gc->ShotsLeft(), shots - 1);
  EXPECT_TRUE(gc->gamePaused);
  EXPECT_FALSE(in().GetPadButton(PadButton::A));
  EXPECT_EQ(in().padStick().x, 0.f);
  // A pad plugged in again brings nothing with it.
  in().QueuePadAdded();
  Step(3);
  EXPECT_TRUE(gc->gamePaused);
}

TEST_F(DeviceControlsTest, DialogsStartOnTheirMainButtonAndIgnoreAPressAsTheyAppear) {
  for (int i = 0; i < 600 && !gc->gameStarted; ++i) Step();
  auto* ring = e().FindObjectOfType<engine::UIFocusRing>();
  // A fire key hammered as the pause panel pops up presses nothing on it.
  Tap(Key::P);
  Step(2);
  ASSERT_TRUE(gc->gamePaused);
  Tap(Key::Space);
  Step(2);
  EXPECT_TRUE(gc->gamePaused);
  ASSERT_NE(ring->focused(), nullptr);
  EXPECT_EQ(ring->focused()->name, "Resume");
  Step(engine::UIFocusScope::kSettleFrames);
  Tap(Key::Enter);
  Step(2);
  EXPECT_FALSE(gc->gamePaused);

  // The win panel starts on Next, the lose panel on Retry.
  for (auto [menu, button] :
       {std::pair{controls->WinMenu.get(), "Next"}, std::pair{controls->LoseMenu.get(), "Retry"}}) {
    menu->SetActive(true);
    Step();
    Tap(Key::Down);  // the first move only shows where the ring is
    Step(2);
    ASSERT_NE(ring->focused(), nullptr);
    EXPECT_EQ(ring->focused()->name, button);
    EXPECT_TRUE(ring->ringShown());
    menu->SetActive(false);
    Step();
  }
}

// ---------------------------------------------------------------- resuming never fires

struct Resume {
  const char* name;
  // Opens an aim or holds a fire button, pauses, and closes the pause panel with the device.
  std::function<void(DeviceControlsTest&)> act;
};

class ResumeTest : public DeviceControlsTest, public ::testing::WithParamInterface<Resume> {
 public:
  using DeviceControlsTest::in;
  using DeviceControlsTest::Step;
  engine::Vec2 Pixel(engine::Vec3 world) { return engine::Camera::main()->WorldToScreenPoint(world); }
  engine::Vec2 AimPixel() {
    const engine::Vec3 l = gc->parts.LoadedPosition->position();
    return Pixel({l.x + 0.4f, l.y + 2.5f, 0});
  }
  engine::Vec2 ResumePixel() { return testing_support::ScreenCentre(*engine::FindObject("Resume", true)); }
  GameSceneController* Controls() { return controls; }
};

TEST_P(ResumeTest, ClosingThePausePanelNeitherAimsNorFires) {
  for (int i = 0; i < 600 && !gc->gameStarted; ++i) Step();
  WaitUntilSettled();
  const int shotsBefore = gc->ShotsLeft();
  GetParam().act(*this);
  ASSERT_FALSE(gc->gamePaused) << "the panel did not close";
  const float aimBefore = gc->aimDegrees;
  for (int i = 0; i < 40; ++i) {
    Step();
    EXPECT_TRUE(gc->FlyingBubbles().empty()) << "frame " << i << " after resuming";
    EXPECT_FALSE(gc->_displayingArrow) << "frame " << i << " after resuming";
  }
  EXPECT_EQ(gc->aimDegrees, aimBefore);
  EXPECT_EQ(gc->ShotsLeft(), shotsBefore);
  EXPECT_FALSE(gc->_usingArrow) << "an aim from before the pause is still open";
  // A touch that then begins outside the aiming area and ends inside it fires nothing either
  // (it would, were the old gesture still open).
  const engine::Vec3 w = gc->parts.swapBubbleArea->position();
  in().QueueTouch(7, engine::TouchPhase::Began, Pixel(w));
  Step();
  in().QueueTouch(7, engine::TouchPhase::Ended, AimPixel());
  Step(3);
  EXPECT_TRUE(gc->FlyingBubbles().empty());
}

INSTANTIATE_TEST_SUITE_P(Devices, ResumeTest,
                         ::testing::Values(Resume{"MouseOnResumeWhileAnAimWasOpen",
                                                  [](DeviceControlsTest& t) {
                                                    auto& r = static_cast<ResumeTest&>(t);
                                                    r.in().QueuePointerDown(r.AimPixel());
                                                    r.Step();
                                                    r.in().QueueKey(Key::P);
                                                    r.Step();
                                                    r.in().QueuePointerUp(r.AimPixel());
                                                    r.Step(30);  // the panel pops in
                                                    testing_support::Click(*engine::Engine::Current(), r.ResumePixel());
                                                  }},
                                           Resume{"FingerHeldInTheAimingAreaThroughBackAndBack",
                                                  [](DeviceControlsTest& t) {
                                                    auto& r = static_cast<ResumeTest&>(t);
                                                    r.in().QueueTouch(1, engine::TouchPhase::Began, r.AimPixel());
                                                    r.Step();
                                                    r.in().QueueKey(Key::Back);
                                                    r.Step(10);
                                                    r.in().QueueKey(Key::Back);
                                                    r.Step();
                                                    r.in().QueueTouch(1, engine::TouchPhase::Ended, r.AimPixel());
                                                    r.Step();
                                                  }},
                                           Resume{"FingerTapOnResumeWhileAnotherFingerAims",
                                                  [](DeviceControlsTest& t) {
                                                    auto& r = static_cast<ResumeTest&>(t);
                                                    r.in().QueueTouch(1, engine::TouchPhase::Began, r.AimPixel());
                                                    r.Step();
                                                    r.in().QueueKey(Key::P);
                                                    r.Step(30);
                                                    r.in().QueueTouch(2, engine::TouchPhase::Began, r.ResumePixel());
                                                    r.Step();
                                                    r.in().QueueTouch(2, engine::TouchPhase::Ended, r.ResumePixel());
                                                    r.Step();
                                                    r.in().QueueTouch(1, engine::TouchPhase::Ended, r.AimPixel());
                                                    r.Step();
                                                  }},
                                           Resume{"EnterOnTheFocusedResumeButton",
                                                  [](DeviceControlsTest& t) {
                                                    auto& r = static_cast<ResumeTest&>(t);
                                                    r.in().QueueKey(Key::P);
                                                    r.Step(30);
                                                    r.in().QueueKeyDown(Key::Enter);  // the fire key, too
                                                    r.Step(5);
                                                    r.in().QueueKeyUp(Key::Enter);
                                                    r.Step();
                                                  }},
                                           Resume{"PadAOnTheFocusedResumeButtonWithTheStickPushed",
                                                  [](DeviceControlsTest& t) {
                                                    auto& r = static_cast<ResumeTest&>(t);
                                                    r.in().QueuePadButton(PadButton::Start, true);
                                                    r.in().QueuePadButton(PadButton::Start, false);
                                                    r.Step(30);
                                                    r.in().QueuePadStick({0.9f, 0.3f});
                                                    r.in().QueuePadButton(PadButton::A, true);
                                                    r.Step(5);
                                                    r.in().QueuePadButton(PadButton::A, false);
                                                    r.Step();
                                                  }},
                                           Resume{"SpaceOnTheFocusedResumeButtonWhileRightIsHeld",
                                                  [](DeviceControlsTest& t) {
                                                    auto& r = static_cast<ResumeTest&>(t);
                                                    r.in().QueueKey(Key::Back);
                                                    r.Step(30);
                                                    r.in().QueueKeyDown(
                                                        Key::Right);  // moves nothing: Resume is alone in its row
                                                    r.in().QueueKeyDown(Key::Space);
                                                    r.Step(5);
                                                    r.in().QueueKeyUp(Key::Space);
                                                    r.Step(5);
                                                    r.in().QueueKeyUp(Key::Right);
                                                    r.Step();
                                                  }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
