#include "engine/backend/LeakSuppressions.inc"
