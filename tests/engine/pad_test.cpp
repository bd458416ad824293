// SPDX-License-Identifier: MIT
// Game pads through the window backend and SDL's game-controller API, with a virtual pad that
// SDL treats as a real one: plugged in, pressed, pushed and pulled out mid-game.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "tests/engine/window_fixture.h"

namespace {

// A virtual pad that SDL treats as a real one, plugged in and pulled out.
struct VirtualPad {
  ~VirtualPad() {
    if (joystick) SDL_JoystickClose(joystick);
    if (device >= 0) SDL_JoystickDetachVirtual(device);
  }
  void Plug() {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
  }
  void Unplug() {
    SDL_JoystickClose(joystick);
    joystick = nullptr;
    SDL_JoystickDetachVirtual(device);
    device = -1;
  }
  int device = -1;
  SDL_Joystick* joystick = nullptr;
};

// Steps until `seen` holds (a press made now is seen two frames on); false after a few.
template <class Seen>
bool StepUntil(engine::Engine& e, Seen&& seen) {
  for (int i = 0; i < 4; ++i) {
    e.Step();
    if (seen()) return true;
  }
  return false;
}

TEST_F(window, APadPluggedInPressedAndPulledOutMidPress) {
  if (!Open()) GTEST_SKIP() << "no window can be made here";
  engine::Input& in = engine_->input();
  VirtualPad pad;
  pad.Plug();
  EXPECT_TRUE(StepUntil(*engine_, [&] { return in.padConnectedThisFrame(); }));
  EXPECT_EQ(in.padsConnected(), 1);

  SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  SDL_JoystickSetVirtualAxis(pad.joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  EXPECT_TRUE(StepUntil(*engine_, [&] { return in.GetPadButtonDown(engine::PadButton::A); }));
  Step();
  EXPECT_TRUE(in.GetPadButton(engine::PadButton::A));
  EXPECT_NEAR(in.padStick().x, 1.f, 0.01f);
  EXPECT_NEAR(in.padStick().y, 1.f, 0.01f);

  // Pulled out with A held and the stick pushed: the press ends, the stick rests.
  pad.Unplug();
  bool released = false;
  EXPECT_TRUE(StepUntil(*engine_, [&] {
    released = released || in.GetPadButtonUp(engine::PadButton::A);
    return in.padDisconnectedThisFrame();
  }));
  EXPECT_TRUE(released) << "the held A never ended";
  EXPECT_FALSE(in.GetPadButton(engine::PadButton::A));
  EXPECT_EQ(in.padStick().x, 0.f);
  EXPECT_EQ(in.padsConnected(), 0);

  // And in again: it works as before.
  pad.Plug();
  EXPECT_TRUE(StepUntil(*engine_, [&] { return in.padConnectedThisFrame(); }));
  EXPECT_EQ(in.padsConnected(), 1);
  SDL_JoystickSetVirtualButton(pad.joystick, SDL_CONTROLLER_BUTTON_X, 1);
  EXPECT_TRUE(StepUntil(*engine_, [&] { return in.GetPadButtonDown(engine::PadButton::X); }));
}

}  // namespace
