// SPDX-License-Identifier: MIT
#pragma once
// The toast the game draws itself where the platform has none: a rounded dark label with the
// message, near the bottom of the screen, over every screen. It fades in, stays about two
// seconds and fades out; a new message replaces the one shown and starts its time again.
//
// The toast lives on an object of its own, kept across screen loads, with a canvas drawn above
// everything else. Main thread only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class UIImage;
class UIText;
}  // namespace engine

class DesktopToast : public engine::Component {
 public:
  static constexpr float kShownSeconds = 2.f;
  static constexpr float kFadeInSeconds = 0.15f;
  static constexpr float kFadeOutSeconds = 0.4f;

  // Shows `message` (making the toast's object when there is none yet).
  static void Show(const std::string& message);
  // The toast's object while one exists, else null.
  static DesktopToast* Find();

  // The message shown now, or empty once it has faded away.
  const std::string& message() const { return message_; }
  // 0..1: how visible the toast is this frame.
  float opacity() const { return opacity_; }

  void Update() override;

 private:
  void Begin(const std::string& message);
  void Apply();

  engine::Ref<engine::GameObject> box_;
  engine::Ref<engine::UIImage> background_;
  engine::Ref<engine::UIText> label_;
  std::string message_;
  float age_ = 0;
  float opacity_ = 0;
};
