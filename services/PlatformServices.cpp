// SPDX-License-Identifier: MIT
#include "services/PlatformServices.h"

#include "services/DesktopToast.h"

// Hands the message to DesktopToast for backends that do not override it.
void PlatformServices::ShowToast(const std::string& message) { DesktopToast::Show(message); }
