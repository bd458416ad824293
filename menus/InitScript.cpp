// SPDX-License-Identifier: MIT
#include "menus/InitScript.h"

#include "services/SdkManager.h"

// Publishes itself for other code and passes advert requests to SdkManager.
void InitScript::Awake() { instance = this; }

void InitScript::showAds(bool) {
  if (SdkManager* sdk = SdkManager::instance()) sdk->ShowInterstitial();
}
