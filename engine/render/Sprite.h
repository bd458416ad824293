// SPDX-License-Identifier: MIT
#pragma once
// A sprite names one SVG art file: Sprite("bubble_01") is <assets>/art/bubble_01.svg, where
// <assets> is the engine's config().assetsDir. A default-constructed sprite is none and draws
// nothing. Sprites are plain values: copy, compare and swap them freely (animations do).
#include <cstddef>
#include <string>

namespace engine {

class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  explicit operator bool() const { return !name_.empty(); }
  bool operator==(const Sprite& other) const { return name_ == other.name_; }

  // Where an art cache last found this name (it checks the name before trusting it), so that
  // drawing a sprite every frame does not hash its name every frame. Not part of the value.
  struct Found {
    const void* cache = nullptr;
    size_t index = 0;
  };
  Found& found() const { return found_; }

  // Width / height of the art's viewBox (its intrinsic size when it has none); 1 for none or
  // for art that is missing or unreadable. Main thread only, with an engine running; the first
  // call for a sprite reads its file (a missing file is logged once).
  float aspect() const;

 private:
  std::string name_;
  mutable Found found_;
};

}  // namespace engine
