// SPDX-License-Identifier: MIT
#include "audio/BaseManager.h"

// Run-wide sound state, empty until an asset registers and music starts.
std::shared_ptr<BaseManager> BaseManager::instance;
engine::Ref<engine::GameObject> BaseManager::globalMenuMusic;
engine::Ref<engine::GameObject> BaseManager::globalGameMusic;

void BaseManager::Register(const std::shared_ptr<BaseManager>& asset) {
  // A null asset leaves the slot open for a later one.
  if (!instance && asset) instance = asset;
}

void BaseManager::ResetForTests() {
  instance.reset();
  globalMenuMusic = nullptr;
  globalGameMusic = nullptr;
}
