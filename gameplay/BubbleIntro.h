// SPDX-License-Identifier: MIT
#pragma once
// Introduces the special bubbles the first time the player meets each: before play starts, the
// cards of the kinds the level holds and the player has not seen yet, one after another, the
// opening waiting for the last; during play, the card of the wild or bomb bubble the first time
// a combo loads one, the game paused behind it. A card seen is remembered in the saved progress
// (SavedRecords::KindsIntroduced) when the player dismisses it. Set up by the screen's content.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class BubbleCards;
class GameplayController;

class BubbleIntro : public engine::Component {
 public:
  // Whether this run introduces bubbles at all. Off unless the app turns it on, which it does
  // for a player's runs: the auto-player and scripted runs play on without cards.
  static bool enabled;

  // ---- set up
  engine::Ref<GameplayController> gameplay;
  engine::Ref<BubbleCards> cards;

  // A card on some game screen waits for the player.
  static bool Waiting();

  void Awake() override;   // the level's new kinds: hold the opening and show their cards
  void Update() override;  // the first wild or bomb loaded; the back key dismisses a card

 private:
  bool pausedPlay_ = false;
};
