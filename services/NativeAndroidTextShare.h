// SPDX-License-Identifier: MIT
#pragma once
// The share wrapper: shares the challenge text through the platform's share sheet. One share
// at a time: a request while one is under way is ignored; a share is over when the game has
// the input focus again (the sheet takes it while it is open). A component on the facade's
// object; its focus follows the window's.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

class NativeAndroidTextShare : public engine::Component {
 public:
  static constexpr const char* kSubject = "Tovelin Bubble Shooter";
  static constexpr const char* kMessage =
      "I challenge you to beat my high score in Tovelin Bubble Shooter Get the Tovelin Bubble Shooter app from the "
      "link below.";
  static constexpr const char* kChooserTitle = "Share your high score";

  bool isFocus = true;
  bool isProcessing = false;

  static NativeAndroidTextShare* instance();

  void Update() override;
  void ShareText();
  // The message with the store link right after it.
  static std::string MessageText();

 private:
  engine::Task ShareSequence();
};
