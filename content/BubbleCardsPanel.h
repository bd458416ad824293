// SPDX-License-Identifier: MIT
#pragma once
// The bubble cards' dialog (hidden), with every card's picture and texts, on `canvas`.
namespace engine {
class GameObject;
}
class BubbleCards;

namespace content::cards {

BubbleCards* Build(engine::GameObject& canvas);

}  // namespace content::cards
