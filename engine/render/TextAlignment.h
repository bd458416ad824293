// SPDX-License-Identifier: MIT
#pragma once
// How the lines of a text block line up: on their left edges, centres or right edges.
namespace engine {

enum class TextAlignment { Left, Center, Right };

}  // namespace engine
