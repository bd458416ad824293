// SPDX-License-Identifier: MIT
#pragma once
// The gem wallet and the character panel. The controller sits on the home screen, so that the
// wallet is loaded from its saved copy before the first game pays a reward into it; its label
// shows the wallet, counting up when it has grown since it was last shown (so a player sees
// what a victory paid). Character 0 is free; characters 1..9 cost 10000 gems each and stay
// owned once bought; buying and choosing are one action, and the chosen number is saved for
// the game screen. The panel and the instructions panel open and close through the operations
// below.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class AudioClip;
class UIText;
}  // namespace engine

class GemsController : public engine::Component {
 public:
  static constexpr float kShakeSeconds = 0.35f;

  // The wallet, as its one owner (SavedRecords) holds it.
  static std::int64_t _gem();
  // What the wallet label shows while the saved wallet cannot be read: never a made-up 0.
  static constexpr const char* kUnknownWallet = "-";

  static void ResetForTests() { lastShown_ = -1; }

  // The character chosen last (0..9).
  int selectionValue = 0;
  // The owned marker that replaces an owned character's price label.
  const std::string Purchase = "Purchased!";

  // ---- set up with the content
  engine::Ref<engine::UIText> text;
  engine::Ref<engine::GameObject> gemStore;
  engine::Ref<engine::GameObject> help;
  // Price labels of characters 1..9 (c2 belongs to character 1, ... c10 to character 9).
  engine::Ref<engine::UIText> c2, c3, c4, c5, c6, c7, c8, c9, c10;
  // Shown behind the chosen character's portrait (one a character, 0..9).
  std::array<engine::Ref<engine::GameObject>, 10> chosenMarks;
  // A soft sound for a character the wallet cannot pay for yet.
  std::shared_ptr<engine::AudioClip> deniedClip;

  void Start() override;
  void Update() override;

  // ---- operations of the panel's controls
  void Store();
  void close_Store();
  void instructions();
  void close_Instructions();
  // "select_Character0" .. "select_Character9": buys character k if needed and the saved
  // wallet holds its price, then chooses it and closes the panel. A character too dear
  // changes nothing saved; its price label shakes and a soft sound plays.
  void select_Character(int k);

  // The price label of character k (1..9), or null.
  engine::UIText* PriceLabel(int k) const;
  // The number the wallet label shows this frame.
  std::int64_t shownGems() const { return shown_; }

 private:
  void ShowChosen();
  engine::Task Shake(engine::Ref<engine::UIText> label);

  // The wallet as last shown by any controller, so a return to the home screen counts up.
  static inline std::int64_t lastShown_ = -1;
  std::int64_t shown_ = 0;
};
