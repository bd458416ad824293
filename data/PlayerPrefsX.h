// SPDX-License-Identifier: MIT
#pragma once
// Booleans kept in the engine's integer preference store: true is 1, false is 0.
#include <string>

class PlayerPrefsX {
 public:
  static void SetBool(const std::string& key, bool state);
  // True exactly when the stored integer is 1; an absent key or any other value is false.
  static bool GetBool(const std::string& key);
};
