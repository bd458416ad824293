#pragma once
// The gem wallet and the character panel. For now the class-wide wallet, which the game
// screen pays its rewards into; the character panel builds the rest of the class around it.
#include "engine/core/Component.h"

class GemsController : public engine::Component {
 public:
  // The wallet in memory; its saved copy is the engine-store int "gem".
  static inline int _gem = 0;

  // Loads `_gem` from "gem". The panel does this when it starts; a game screen that pays a
  // reward calls it first if no panel has run in this process, so a reward never overwrites
  // the saved wallet with a stale in-memory count.
  static void LoadWallet();
  static void EnsureLoaded();
  static bool loaded() { return loaded_; }
  static void ResetForTests() { loaded_ = false; _gem = 0; }

 private:
  static inline bool loaded_ = false;
};
