// SPDX-License-Identifier: MIT
#include "engine/backend/LeakSuppressions.inc"
