// SPDX-License-Identifier: MIT
#pragma once
// Short-lived effect objects of the game screen and the templates the game's classes make
// from: bubble pops and blasts, the penalty text, the squirrel face token, the little squirrel
// figure and the firework. Every effect object removes itself when its animation ends.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

class GameplayController;

namespace content::effects {

// The tint of a bubble's pieces: the colour's own tone, or the special kind's.
engine::Color BubbleTint(int id);

// A pop of shards in `tint` and a soft ring, at a world position.
void SpawnPop(engine::Vec3 at, engine::Color tint);
// The bomb's blast: two rings, golden sparkles and hot shards.
void SpawnBombBlast(engine::Vec3 at);
// Ice shards of a frost shell breaking.
void SpawnFrostShatter(engine::Vec3 at);

// Plays a clip of the engine's library as a one-shot effect. With `oncePerFrame`, further
// requests for the same clip in the same frame are dropped (a burst of twenty bubbles pops
// once, not twenty times louder).
void PlaySound(const std::string& clipName, float volume, bool oncePerFrame);

// ---- templates handed to the game's classes
engine::Prefab PenaltyTextPrefab();  // a "-1" tag popping up and fading, under subTextRoot
// The face token: inactive, flying to `target` (local to the counter anchor).
engine::Prefab FaceTokenPrefab(engine::Vec3 target);
engine::Prefab LittleSquirrelPrefab();
engine::Prefab FireworkPrefab();

// The points of each burst and fall, shown where they happen, listening to `gc`.
void BuildBurstPoints(engine::GameObject& world, GameplayController& gc);

}  // namespace content::effects
