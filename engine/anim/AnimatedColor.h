// SPDX-License-Identifier: MIT
#pragma once
// A colour that animations drive on an object which has no picture of its own to colour, or
// whose own component relays it (for example to a text). Colour tracks of a clip land on this
// component first when the target object has one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class AnimatedColor : public Component {
 public:
  Color color = Color::White();
};

}  // namespace engine
