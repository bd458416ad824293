#include "engine/platform/LeakSuppressions.inc"
