#pragma once
// The gem wallet and the character panel. The controller sits on the home screen, so that the
// wallet is loaded from its saved copy before the first game pays a reward into it; its label
// shows the wallet every frame. The panel and the instructions panel open and close through
// the operations below.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class UIText;
}

class GemsController : public engine::Component {
 public:
  // The wallet in memory; its saved copy is the engine-store int "gem".
  static inline int _gem = 0;

  // Loads `_gem` from "gem". The controller does this when it starts; a game screen that pays
  // a reward calls EnsureLoaded first, so that a screen started on its own (a test, a level
  // from the command line) never overwrites the saved wallet with a stale in-memory count.
  static void LoadWallet();
  static void EnsureLoaded();
  static bool loaded() { return loaded_; }
  static void ResetForTests() { loaded_ = false; _gem = 0; }

  // ---- set up with the content
  engine::Ref<engine::UIText> text;
  engine::Ref<engine::GameObject> gemStore;
  engine::Ref<engine::GameObject> help;

  void Start() override;
  void Update() override;

  // ---- operations of the panel's controls
  void Store();
  void close_Store();
  void instructions();
  void close_Instructions();

 private:
  static inline bool loaded_ = false;
};
