// SPDX-License-Identifier: MIT
#pragma once
// The bubble template and what it is made of: the four part templates, the frost overlay and
// the sprite arrays, in the order the bubble's sprite table reads them.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace content::bubbles {

// Indices 0-9 the colours, 10 iron, 11 wild, 12 bomb, 13 thunder, 14 plasma, 15 anchor,
// 16 the striped spare, 17 the random-colour placeholder.
std::vector<engine::Sprite> BubbleSprites();
std::vector<engine::Sprite> RingSprites();       // one per colour
std::vector<engine::Sprite> RingBadgeSprites();  // one per colour, over the ring's squirrel
std::vector<engine::Sprite> ChangingSprites();   // one per colour
std::vector<engine::Sprite> BlankSprites();      // one per colour
std::vector<engine::Sprite> DotSprites();        // the guide's dots, one per colour

// Part templates: a sprite 0.44 across and a switched-off animation player.
engine::Prefab PlainPart();         // "Touched-ID-1" .. "Touched-ID-20" (trigger "Touch"), "Broken", "BombBroken"
engine::Prefab ChangingPart();      // "Touched", "Broken", "BombBroken"
engine::Prefab RingSquirrelPart();  // the same, with the squirrel as a child
engine::Prefab BlankPart();         // the same
engine::Prefab FrostOverlay();      // "Idle" and "Die" (trigger "Die")
engine::Prefab LooseShadow();       // the shadow under a loose bubble

// The bubble: Bubble with its templates and sprites, a kinematic body and a trigger circle.
engine::Prefab BubblePrefab();

// The names of the plain part's touch states, "Touched-ID-1" .. "Touched-ID-20".
std::vector<std::string> PlainTouchStates();

}  // namespace content::bubbles
