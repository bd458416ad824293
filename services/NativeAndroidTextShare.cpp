// SPDX-License-Identifier: MIT
#include "services/NativeAndroidTextShare.h"

#include "engine/backend/Backend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Sequence.h"
#include "services/SdkManager.h"
#include "services/ServiceSettings.h"

// Runs a share as a sequence spread over frames, one at a time. ShareText sets isProcessing,
// ShareSequence hands the text to the backend, and the flag clears once Update has recorded the
// window's focus again. The component sits on the facade's object, so without a facade there is no
// instance either.
NativeAndroidTextShare* NativeAndroidTextShare::instance() {
  SdkManager* sdk = SdkManager::instance();
  return sdk ? sdk->gameObject()->GetComponent<NativeAndroidTextShare>() : nullptr;
}

std::string NativeAndroidTextShare::MessageText() { return std::string(kMessage) + settings::kStoreLink; }

void NativeAndroidTextShare::Update() { isFocus = gameObject()->engine().backend().HasFocus(); }

void NativeAndroidTextShare::ShareText() {
  if (isProcessing) return;
  isProcessing = true;
  StartSequence(ShareSequence());
}

engine::Task NativeAndroidTextShare::ShareSequence() {
  if (SdkManager* sdk = gameObject()->GetComponent<SdkManager>())
    sdk->services().ShareText(kSubject, MessageText(), kChooserTitle);
  // The sheet takes the focus while it is open; the share is over once the game has it back.
  co_await engine::NextFrame();
  // Waiting a frame first lets Update record that the focus went; tested at once, isFocus could
  // still be true from before the sheet opened.
  co_await engine::WaitUntil([this] { return isFocus; });
  isProcessing = false;
}
