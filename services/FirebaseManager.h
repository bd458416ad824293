// SPDX-License-Identifier: MIT
#pragma once
// The analytics and push-message wrapper: the game reports under one user identifier with
// collection on, logs events by name, and logs the service's token and message events (the
// registration token itself is never written anywhere). A component on the facade's object.
#include <string>

#include "engine/core/Component.h"
#include "services/PlatformServices.h"

class FirebaseManager : public engine::Component, public AnalyticsListener {
 public:
  static constexpr const char* kUserId = "googleUser";

  static FirebaseManager* instance();

  void StartFirebase_SDK();
  void FirebaseLogEvent(const std::string& name);
  // Listens to `services` (once for each backend).
  void Attach(PlatformServices& services);

  void OnTokenReceived(const std::string& token) override;
  void OnMessageReceived(const std::string& from) override;

 private:
  PlatformServices& Services();
  PlatformServices* attached_ = nullptr;
};
