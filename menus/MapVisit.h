// SPDX-License-Identifier: MIT
#pragma once
// What the game screen hands the level map for its next visit: the level a win has just
// unlocked (the squirrel icon glides there from the level before it) and the level whose play
// dialog opens once the icon has arrived (the win panel's next-level action).
//
// The note travels on an object kept across scene loads, so a visit by way of the home screen
// still sees it. The game screen writes it (Give), a new game clears it (Forget), and the map
// takes it when it opens (Take): after that the next visit shows nothing unless another game
// gives a note again. Nothing else carries it.
namespace engine {
class Engine;
}

struct MapVisit {
  // The level unlocked by the last victory; -1 when there is none to show.
  int NewUnlockedLevel = -1;
  // The level whose play dialog the map opens; 0 for none.
  int dialogLevel = 0;

  // The note for the next visit, made (and kept across loads) when there is none yet.
  static MapVisit& Give(engine::Engine& engine);
  // The note as it stands, or null when nothing is to be handed over.
  static const MapVisit* Pending(const engine::Engine& engine);
  // A new game starts: no unlock to show any more (a queued dialog goes with it).
  static void Forget(engine::Engine& engine);
  // The map opens: what it should show (an empty note when none was given); the note is gone.
  static MapVisit Take(engine::Engine& engine);
};
