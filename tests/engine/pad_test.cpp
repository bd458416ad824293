// SPDX-License-Identifier: MIT
// Game pads through the window backend and SDL's game-controller API, with a virtual pad that
// SDL treats as a real one: plugged in, pressed, pushed and pulled out mid-game.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/backend/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Storage.h"
#include "tests/support/SourceTree.h"
#include "tests/support/TempDir.h"

namespace {

// The suite is named as the window tests are: a real SDL window in this process (sanitized runs
// leave these out, as SDL keeps a little memory of the sound worker's thread to the end).
class window : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Storage::SetDataDirectory(data_.path());
    // The dummy video driver's window never has focus, and SDL holds pad input back from a
    // window without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    auto backend = std::make_unique<engine::SdlBackend>(engine::WindowOptions{});
    if (!backend->ok()) GTEST_SKIP() << "no window can be made here";
    engine::EngineConfig config;
    config.assetsDir = testing_support::SourceAssets();
    engine_ = std::make_unique<engine::Engine>(config, std::move(backend));
  }
  void TearDown() override {
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
    engine_.reset();
  }
  void Plug() {
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device_, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(device_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
  }
  void Unplug() {
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(device_);
    device_ = -1;
  }
  // Events polled in a frame count from the next one.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->Step();
  }
  // Steps until `seen` holds (a press made now is seen two frames on); false after a few.
  template <class Seen>
  bool StepUntil(Seen&& seen) {
    for (int i = 0; i < 4; ++i) {
      engine_->Step();
      if (seen()) return true;
    }
    return false;
  }
  engine::Input& in() { return engine_->input(); }

  testing_support::TempDir data_;
  std::unique_ptr<engine::Engine> engine_;
  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST_F(window, APadPluggedInPressedAndPulledOutMidPress) {
  Plug();
  EXPECT_TRUE(StepUntil([&] { return in().padConnectedThisFrame(); }));
  EXPECT_EQ(in().padsConnected(), 1);

  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  EXPECT_TRUE(StepUntil([&] { return in().GetPadButtonDown(engine::PadButton::A); }));
  Step();
  EXPECT_TRUE(in().GetPadButton(engine::PadButton::A));
  EXPECT_NEAR(in().padStick().x, 1.f, 0.01f);
  EXPECT_NEAR(in().padStick().y, 1.f, 0.01f);

  // Pulled out with A held and the stick pushed: the press ends, the stick rests.
  Unplug();
  bool released = false;
  EXPECT_TRUE(StepUntil([&] {
    released = released || in().GetPadButtonUp(engine::PadButton::A);
    return in().padDisconnectedThisFrame();
  }));
  EXPECT_TRUE(released) << "the held A never ended";
  EXPECT_FALSE(in().GetPadButton(engine::PadButton::A));
  EXPECT_EQ(in().padStick().x, 0.f);
  EXPECT_EQ(in().padsConnected(), 0);

  // And in again: it works as before.
  Plug();
  EXPECT_TRUE(StepUntil([&] { return in().padConnectedThisFrame(); }));
  EXPECT_EQ(in().padsConnected(), 1);
  SDL_JoystickSetVirtualButton(joystick_, SDL_CONTROLLER_BUTTON_X, 1);
  EXPECT_TRUE(StepUntil([&] { return in().GetPadButtonDown(engine::PadButton::X); }));
}

}  // namespace
