// SPDX-License-Identifier: MIT
#include "data/PlayerPrefsX.h"

#include "engine/platform/Prefs.h"

// Forwards each call to engine::Prefs; the fallback of 0 makes an absent key read false.
void PlayerPrefsX::SetBool(const std::string& key, bool state) { engine::Prefs::SetInt(key, state ? 1 : 0); }

bool PlayerPrefsX::GetBool(const std::string& key) { return engine::Prefs::GetInt(key, 0) == 1; }
