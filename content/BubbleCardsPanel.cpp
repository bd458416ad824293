// SPDX-License-Identifier: MIT
#include "content/BubbleCardsPanel.h"

#include <array>
#include <string>

#include "content/Layout.h"
#include "content/Operations.h"
#include "content/Panels.h"
#include "content/UiKit.h"
#include "data/BubbleKinds.h"
#include "engine/core/Engine.h"
#include "engine/render/UIButton.h"
#include "engine/render/UIFocusRing.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "menus/BubbleCards.h"

namespace content::cards {

namespace {

using engine::Sprite;
using engine::Vec2;

// The window: 420 x 400, the ribbon over its top edge.
constexpr Vec2 kWindowSize{420, 400};
// These positions are window coordinates, and y grows from the ribbon's edge towards the main
// button. The boxes stack closely: the art covers y 76 to 180, a 40-high name box at 212 covers
// 192 to 232, and the 64-high line box at 266 covers 234 to 298. Making one taller means moving
// those after it.
constexpr Vec2 kArtCentre{210, 128};
constexpr float kArtSize = 104;
constexpr float kNameY = 212;
constexpr float kLineY = 266;
constexpr Vec2 kLineBox{360, 64};
constexpr float kPageY = 312;
constexpr float kMainY = 352;
constexpr float kArrowX = 70;  // from either side
constexpr float kArrowSize = 60;

// One card's fixed content, held as plain C strings so that the whole table can be constexpr;
// Build turns the art names into sprites.
struct Text {
  BubbleKinds::Kind kind;
  const char* art;
  // Sprite drawn over the art. Build reads its first character, so a card without an overlay needs
  // an empty string here, not a null pointer.
  const char* over;
  const char* name;
  const char* line;
};

// In the kinds' order; each says what the bubble does in a line a player reads at a glance.
constexpr std::array<Text, BubbleKinds::kCount> kCards = {{
    {BubbleKinds::kFrozen, "bubble_02", "frost", "Frozen bubble", "Stuck in ice! Burst a bubble next to it to thaw it."},
    {BubbleKinds::kIron, "iron", "", "Iron bubble", "Too tough to burst. Knock away what holds it and down it goes."},
    {BubbleKinds::kAnchor, "anchor", "", "Anchor bubble", "Holds up every bubble hanging from it, like the top row does."},
    {BubbleKinds::kThunder, "thunder", "", "Thunder bubble", "Hit it and its whole row bursts in a flash!"},
    {BubbleKinds::kPlasma, "plasma", "", "Plasma bubble", "Hit it and every bubble of your colour bursts."},
    {BubbleKinds::kChanging, "changing_02", "", "Changing bubble", "Takes a new colour after every shot. Pick your moment!"},
    {BubbleKinds::kBlank, "blank_01", "", "Blank bubble", "Bursting it costs you a shot. Drop it instead!"},
    {BubbleKinds::kWild, "wild", "", "Wild bubble", "Your reward for six bursts in a row: it joins any colour."},
    {BubbleKinds::kBomb, "bomb", "", "Bomb bubble", "Your reward for six bursts in a row: it blasts all around it."},
}};

}  // namespace

// Builds the window under the canvas and hands the BubbleCards component on its root the card
// list, the widgets and the button callbacks. The returned pointer is to that component, which
// sits on the root object.
BubbleCards* Build(engine::GameObject& canvas) {
  engine::GameObject* root = nullptr;
  // Dialog gives back two objects: the window w, which the widgets are placed in, and root, which
  // it sets and which must be filled before the component can be added.
  engine::GameObject* w = panels::Dialog(canvas, "BubbleCard", "panel_small", kWindowSize, root);
  auto* cards = root->AddComponent<BubbleCards>();
  cards->dialog = root;
  panels::Ribbon(w, "New bubble!", kWindowSize.x);
  // The title text is found through the ribbon's object name; without a child of that name
  // txtTitle is left unset.
  if (engine::GameObject* ribbon = w->Find("Ribbon"))
    cards->txtTitle = ribbon->GetComponentInChildren<engine::UIText>(true);

  // Cards are pushed in table order, so a card's index in the component equals its row in kCards.
  for (const Text& t : kCards)
    cards->cards.push_back({Sprite(t.art), t.over[0] ? Sprite(t.over) : Sprite(), t.name, t.line});

  engine::UIImage* art = ui::Image(w, "Bubble", Sprite(kCards[0].art), kArtCentre, {kArtSize, kArtSize});
  cards->art = art;
  // The overlay is a child of the art, so its position is in the art's own space: 104 / 2 = 52 on
  // both axes centres it.
  cards->over = ui::Image(art->gameObject(), "Over", Sprite("frost"), {kArtSize / 2, kArtSize / 2}, {kArtSize, kArtSize});
  cards->txtName = ui::Label(w, "Name", "", {kWindowSize.x / 2, kNameY}, {360, 40}, ui::PanelText(30));
  ui::TextStyle line = ui::PanelText(20);
  line.bold = false;
  cards->txtLine = ui::Label(w, "Line", "", {kWindowSize.x / 2, kLineY}, kLineBox, line);
  cards->txtLine->wrap = true;
  ui::TextStyle page = ui::PanelText(16);
  page.bold = false;
  cards->txtPage = ui::Label(w, "Page", "", {kWindowSize.x / 2, kPageY}, {120, 24}, page);

  // The callbacks capture this Ref and test it before each call, so a press does nothing once it
  // is empty.
  engine::Ref<BubbleCards> self = cards;
  engine::UIButton* main = ui::PillButton(w, "Done", Sprite("btn_green"), "Got it!", {kWindowSize.x / 2, kMainY},
                                          {170, 58}, [self] {
                                            if (self) self->Main();
                                          });
  ops::Bind(main, ops::kCardDone);
  cards->txtMain = main->gameObject()->GetComponentInChildren<engine::UIText>(true);
  // The main button is the one keys and pads land on.
  if (auto* scope = root->GetComponent<engine::UIFocusScope>()) scope->firstFocus = main->gameObject();

  // The arrows mirror each other about the art: this one at x 420 - 70 = 350, the other at 70.
  engine::UIButton* next = ui::IconButton(w, "Next", Sprite("icon_next"), {kWindowSize.x - kArrowX, kArtCentre.y},
                                          kArrowSize, [self] {
                                            if (self) self->Next();
                                          });
  ops::Bind(next, ops::kCardNext);
  cards->nextButton = next->gameObject();
  engine::UIButton* previous = ui::IconButton(w, "Previous", Sprite("icon_next"), {kArrowX, kArtCentre.y}, kArrowSize,
                                              [self] {
                                                if (self) self->Previous();
                                              });
  previous->gameObject()->localScale.x = -1;  // the same arrow, pointing back
  ops::Bind(previous, ops::kCardPrevious);
  cards->previousButton = previous->gameObject();
  // Both arrows start hidden; the component keeps their objects, through which they can be shown.
  next->gameObject()->SetActive(false);
  previous->gameObject()->SetActive(false);
  return cards;
}

}  // namespace content::cards
