// SPDX-License-Identifier: MIT
#include "services/FirebaseManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "services/SdkManager.h"

// Passes analytics calls to the facade's platform services and logs the push events that come
// back. Starting registers this component as listener, once per backend, and then starts analytics
// under the fixed user identifier. It must share its object with an SdkManager, through which each
// call finds the backend.
FirebaseManager* FirebaseManager::instance() {
  SdkManager* sdk = SdkManager::instance();
  return sdk ? sdk->gameObject()->GetComponent<FirebaseManager>() : nullptr;
}

PlatformServices& FirebaseManager::Services() { return gameObject()->GetComponent<SdkManager>()->services(); }

void FirebaseManager::Attach(PlatformServices& services) {
  if (attached_ == &services) return;
  services.SetAnalyticsListener(this);
  attached_ = &services;
}

void FirebaseManager::StartFirebase_SDK() {
  // Attached before the start, so token or message events raised by it are not missed.
  Attach(Services());
  Services().StartAnalytics(kUserId);
}

void FirebaseManager::FirebaseLogEvent(const std::string& name) { Services().LogEvent(name); }

void FirebaseManager::OnTokenReceived(const std::string& /*token*/) {
  engine::Debug::Log("Received Registration Token: ");
}

void FirebaseManager::OnMessageReceived(const std::string& from) {
  engine::Debug::Log("Received a new message from: " + from);
}
