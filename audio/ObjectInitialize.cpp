// SPDX-License-Identifier: MIT
#include "audio/ObjectInitialize.h"

#include "audio/BaseManager.h"

// Offers this screen's asset to the registry, which ignores null.
void ObjectInitialize::Awake() { BaseManager::Register(baseManager); }
