#pragma once
// A sprite names one SVG art file: Sprite("bubble_01") is <assets>/art/bubble_01.svg, where
// <assets> is the engine's config().assetsDir. A default-constructed sprite is none and draws
// nothing. Sprites are plain values: copy, compare and swap them freely (animations do).
#include <string>

namespace engine {

class Sprite {
 public:
  Sprite() = default;
  explicit Sprite(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty(); }
  explicit operator bool() const { return !name_.empty(); }
  bool operator==(const Sprite&) const = default;

  // Width / height of the art's viewBox (its intrinsic size when it has none); 1 for none or
  // for art that is missing or unreadable. Main thread only, with an engine running; the first
  // call for a sprite reads its file (a missing file is logged once).
  float aspect() const;

 private:
  std::string name_;
};

}  // namespace engine
