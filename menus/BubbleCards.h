// SPDX-License-Identifier: MIT
#pragma once
// The cards that introduce the special bubbles: the bubble drawn, its name and one line on
// what it does. In a game the cards a level brings are shown one after another before play
// (Introduce); "How to play" pages through every card (Browse). The dialog and its parts are
// set up by the screen's content.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class UIImage;
class UIText;
}  // namespace engine

class BubbleCards : public engine::Component {
 public:
  struct Card {
    engine::Sprite art;
    engine::Sprite over;  // drawn over the bubble (the frost); none when empty
    std::string name;
    std::string line;
  };

  // ---- set up
  std::vector<Card> cards;  // one per BubbleKinds kind, in its order
  engine::Ref<engine::GameObject> dialog;
  engine::Ref<engine::UIImage> art, over;
  engine::Ref<engine::UIText> txtTitle, txtName, txtLine, txtPage, txtMain;
  engine::Ref<engine::GameObject> previousButton, nextButton;
  std::string introduceTitle = "New bubble!";
  std::string browseTitle = "Bubble guide";

  // Shows the cards of `kinds` (valid kinds only, in the order given). Each press of the main
  // button dismisses the card shown, calls `seen` with its kind and shows the next; after the
  // last the dialog hides and `done` runs. With no valid kind, `done` runs at once.
  void Introduce(const std::vector<int>& kinds, std::function<void(int)> seen, std::function<void()> done);
  // Every card from the first, with previous and next buttons; the main button closes.
  void Browse();

  // The controls' operations.
  void Main();  // "Got it!" / "Next" when introducing, "Close" when browsing
  void Next();
  void Previous();

  bool showing() const;
  // The kind on the card shown, or -1.
  int shownKind() const;

  void Update() override;  // the bubble on the card bobs gently

 private:
  void ShowAt(size_t index);
  void Hide();
  std::vector<int> queue_;
  size_t at_ = 0;
  bool browsing_ = false;
  float bob_ = 0;
  std::function<void(int)> seen_;
  std::function<void()> done_;
};
