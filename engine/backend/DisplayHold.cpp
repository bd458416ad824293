// SPDX-License-Identifier: MIT
#include "engine/backend/DisplayHold.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

namespace engine {

DisplayHold::DisplayHold() {
  // Only X servers reset on their last client; a driver chosen on purpose is left alone.
  const char* display = std::getenv("DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!display || !*display || (driver && std::strcmp(driver, "x11") != 0)) return;
  library_ = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
  if (!library_) return;
  using OpenFn = void* (*)(const char*);
  using CloseFn = int (*)(void*);
  auto open = reinterpret_cast<OpenFn>(dlsym(library_, "XOpenDisplay"));
  close_ = reinterpret_cast<CloseFn>(dlsym(library_, "XCloseDisplay"));
  if (open && close_) display_ = open(nullptr);
}

DisplayHold::~DisplayHold() {
  if (display_) close_(display_);
  // libX11 stays loaded: SDL loads the same library and keeps it, and unloading a library that
  // registered its own exit work is a risk for nothing.
}

}  // namespace engine
