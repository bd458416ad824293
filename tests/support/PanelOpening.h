// SPDX-License-Identifier: MIT
#pragma once
// A check for any panel or dialog that opens with an animation: the first frame a player sees
// it must already be the opening clip's first key, never the panel at rest.
//
// `show` makes the panel appear the way the game does (a press, a sequence already running...);
// the check then steps one frame at a time, at most `maxFrames`, until `panel` is active, and
// software-renders that frame. It compares it with two renders of the same moment posed by the
// animator that plays `state` (the panel's own, or the first under it): at the state's first
// key and at its end. The first frame must be close to
// the first key and clearly apart from the resting pose. Leaves the panel where it was found,
// one render later.
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace testing_support {

::testing::AssertionResult OpensOnItsFirstKey(engine::Engine& engine, engine::GameObject& panel,
                                              const std::string& state, const std::function<void()>& show,
                                              int maxFrames = 600);

}  // namespace testing_support
