// SPDX-License-Identifier: MIT
#include "content/Scenes.h"

namespace content {

bool HasEndlessMode() { return true; }

}  // namespace content
