// SPDX-License-Identifier: MIT
#include "board/BoardHost.h"

#include "engine/core/Engine.h"

// Asks the engine for the host afresh on each call, storing nothing.
BoardHost* BoardHost::Find() { return engine::FindObjectOfType<BoardHost>(); }
