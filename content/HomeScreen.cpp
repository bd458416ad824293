// SPDX-License-Identifier: MIT
#include "content/HomeScreen.h"

#include <array>
#include <string>

#include "audio/GameAudioSetting.h"
#include "audio/ObjectInitialize.h"
#include "content/Characters.h"
#include "content/BubbleCardsPanel.h"
#include "content/Clips.h"
#include "content/Layout.h"
#include "content/MenuLayout.h"
#include "content/Operations.h"
#include "content/Overlay.h"
#include "content/Panels.h"
#include "content/Scenes.h"
#include "content/Sound.h"
#include "content/UiKit.h"
#include "content/WorldKit.h"
#include "data/SavedRecords.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/UIButton.h"
#include "engine/render/UICanvas.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "menus/AmbientMotion.h"
#include "menus/BubbleCards.h"
#include "menus/GemsController.h"
#include "menus/HomeScene.h"
#include "menus/InitScript.h"
#include "menus/LeaderboardPanel.h"
#include "menus/MultiResolution.h"
#include "menus/ParallaxScrolling.h"
#include "menus/StarParticle.h"
#include "services/DesktopServices.h"

namespace content {

using namespace menulayout;
using engine::Sprite;
using engine::Vec2;

namespace {

// Builds the home screen: camera, meadow, characters and sky first, then the menu canvas, then the
// dialogs, and last the controllers that run them. The build steps leave the objects a controller
// needs in one Home value, and BuildControllers copies them into HomeScene and GemsController.
// Buttons are made before those controllers exist, so their presses look the controller up at
// press time instead of holding a pointer. The ranking panel is the exception: it fills its own
// LeaderboardPanel directly and passes nothing through Home.
struct Home {
  engine::GameObject* loadingText = nullptr;
  engine::UIImage* loadingBar = nullptr;
  engine::GameObject* menu = nullptr;
  engine::GameObject* gang = nullptr;
  engine::GameObject* optionMenu = nullptr;
  engine::GameObject* gemStore = nullptr;
  engine::UIText* wallet = nullptr;
  engine::UIText* panelWallet = nullptr;
  engine::GameObject* help = nullptr;
  std::vector<engine::GameObject*> roundRow;
  engine::GameObject* freeCoins = nullptr;
  std::array<engine::UIText*, 9> prices{};
  std::array<engine::GameObject*, 10> chosenMarks{};
};

// Canvases stack by sortingOrder, higher over lower: this screen uses -20 for the clouds, -10 for
// the stars, 0 for the menu and 10 for the dialogs.
engine::GameObject* Canvas(engine::Engine& e, const char* name, int sortingOrder) {
  engine::GameObject* obj = e.CreateObject(name);
  obj->AddComponent<engine::UICanvas>()->sortingOrder = sortingOrder;
  return obj;
}

// Every control reaches the screen's controllers as they are when it is pressed.
template <class C>
std::function<void()> Call(void (C::*operation)()) {
  // Only the member pointer is captured. The controller is searched for on each press, because
  // none exists yet while the menu is being built; if the search finds none, the press does
  // nothing.
  return [operation] {
    if (C* c = engine::FindObjectOfType<C>(true)) (c->*operation)();
  };
}

// Reuses an Animator the object already has, so a second call adds a state instead of a second
// component. The state of the latest call becomes the default one.
void Animate(engine::GameObject* obj, const char* state, const clips::Clip& clip, bool playOnEnable = true) {
  auto* anim = obj->GetComponent<engine::Animator>();
  if (!anim) anim = obj->AddComponent<engine::Animator>();
  anim->AddState(state, clip);
  anim->SetDefaultState(state, playOnEnable);
}

void BuildWorld(engine::Engine& e, Home& h) {
  engine::GameObject* cam = e.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->localPosition = layout::kCameraPosition;
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->orthographicSize = layout::kViewSize;
  camera->backgroundColor = engine::Color::Hex(0x86cdf2);
  // The background is a child of the camera, so it keeps its place in the view. The half extents
  // are doubled to cover the whole view.
  world::SpriteChild(*cam, "Background", Sprite("home_bg"), {0, 0, layout::kBackgroundZ},
                     {2 * layout::kViewHalfWidth, 2 * layout::kViewHalfHeight}, order::kBackground);

  // The gang stands on the meadow in front of the path, out of step with each other, with the
  // player's chosen character in the middle.
  engine::GameObject* gang = e.CreateObject("Gang");
  // The values are character numbers and the positions are places from left to right; who[2] is
  // the middle one, kept for the chosen character.
  std::array<int, 5> who = {1, 0, 3, 5, 9};  // pig, squirrel, chick, fox, sheep
  const int chosen = SavedRecords::SelectedCharacter();
  // Swaps the chosen character into the middle without showing anyone twice. With fox (5) chosen,
  // the loop turns {1, 0, 3, 5, 9} into {1, 0, 3, 3, 9} and the middle then becomes 5, giving {1,
  // 0, 5, 3, 9}. With cow (2), who is not in the list, the loop changes nothing and the cow simply
  // takes the chick's place.
  if (chosen != who[2]) {
    for (int& k : who)
      if (k == chosen) k = who[2];
    who[2] = chosen;
  }
  // The mirroring test further down compares these with 0.5, so the middle place at 0.05 keeps its
  // facing and only the two at 1.1 and 2.1 are turned. Moving a place across 0.5 changes which way
  // it looks.
  constexpr std::array<float, 5> kX = {-2.05f, -1.05f, 0.05f, 1.1f, 2.1f};
  // Small offsets from the common foot line, so the five do not stand in a straight row.
  constexpr std::array<float, 5> kLift = {0.1f, -0.12f, 0.0f, -0.1f, 0.12f};
  for (size_t i = 0; i < who.size(); ++i) {
    engine::GameObject* c = characters::Make(*gang, who[i], {kX[i], kGangFeetY + kLift[i], 0}, kGangScale);
    // A character without an Animator is still placed and turned; it just gets no idle motion.
    if (auto* anim = c->GetComponent<engine::Animator>()) {
      anim->AddState("GangIdle", clips::GangIdle());
      anim->SetDefaultState("GangIdle");
      c->AddComponent<AmbientMotion>()->states = {"GangIdle"};
      // Gives the five places speeds of 0.82, 0.91, 1.00, 1.09 and 1.18, so that characters
      // starting the same clip together drift apart.
      anim->speed = 0.82f + 0.09f * static_cast<float>(i);
    }
    // The ones on the right face the others.
    if (kX[i] > 0.5f) c->localScale.x = -c->localScale.x;
  }
  // Hidden until the loading is over; HomeScene receives the group as Gang. The menu starts hidden
  // in the same way, while the loading group is left visible.
  gang->SetActive(false);
  h.gang = gang;

  // The grass along the bottom edge is drawn for a 480 x 800 screen; it follows the width.
  engine::GameObject* grass = e.CreateObject("FrontGrass");
  grass->localPosition = {0, kFrontGrassY, 0};
  // Sorted five above the characters' base order, to put the grass in front of their feet.
  world::AddSprite(*grass, Sprite("home_grass"), kFrontGrassSize, order::kCharacter + 5);
  grass->AddComponent<MultiResolution>();
}

void BuildSky(engine::Engine& e) {
  engine::GameObject* sky = Canvas(e, "SkyCanvas", -20);
  struct Cloud {
    const char* art;
    Vec2 at, size;
    float speed;
  };
  // Each entry gives the art, the centre, the size and the drift speed. The third cloud is centred
  // at x -60 and is 130 wide, so it spans -125 to 5 and starts almost wholly past the left edge.
  // The big clouds are slower than the small ones.
  const Cloud clouds[] = {{"cloud_big", {40, 80}, {240, 110}, 12},
                          {"cloud_small", {360, 300}, {160, 70}, 20},
                          {"cloud_small", {-60, 380}, {130, 57}, 26},
                          {"cloud_big", {480, 150}, {190, 87}, 9}};
  int k = 0;
  for (const Cloud& c : clouds) {
    engine::GameObject* cloud = ui::AtCentre(sky, "Cloud" + std::to_string(k++), c.at, c.size);
    ui::AddImage(cloud, Sprite(c.art));
    auto* drift = cloud->AddComponent<ParallaxScrolling>();
    drift->Velocity = {c.speed, 0};
    drift->VerticalLimit = kCloudWrap;
    drift->VerticalParallax = true;
  }

  // Falling stars, each from its own spot. The spots sit at different heights, so that the
  // stars (which all start together and fall alike) twinkle in at different places.
  engine::GameObject* stars = Canvas(e, "StarCanvas", -10);
  for (int i = 0; i < kStarSpawns; ++i) {
    // Spreads the spots evenly from x 40 to x 500, both ends included. The division by kStarSpawns
    // - 1 means there must be at least two spots.
    const float x = 40 + static_cast<float>(i) * (460.f / (kStarSpawns - 1));
    // The remainder lets the depth table be shorter than the number of spots; its heights then
    // repeat from the start.
    const float y = kStarSpawnDepths[static_cast<size_t>(i) % kStarSpawnDepths.size()];
    // The spot has no size and only marks a place: the star is its child, so the star's own
    // position is measured from there as it falls.
    engine::GameObject* spawn = ui::AtTopLeft(stars, "StarSpawn" + std::to_string(i), {x, y}, {0, 0});
    engine::GameObject* star = e.CreateObject("Star", spawn);
    auto* rect = star->AddComponent<engine::UIRect>();
    rect->sizeDelta = {20, 20};
    ui::AddImage(star, Sprite("star_particle"))->color = engine::Color::Hex(0xffffff, 0.9f);
    auto* body = star->AddComponent<engine::Rigidbody2D>();
    body->gravityScale = kStarGravityScale;
    star->AddComponent<StarParticle>();
  }
}

// Caption and bar share one group, so hiding that group takes both away at once. HomeScene gets
// the group as LoadingText and the bar on its own as LoadingBar.
void BuildLoading(engine::GameObject& canvas, Home& h) {
  engine::GameObject* group = ui::Fill(&canvas, "LoadingText");
  engine::UIText* caption =
      ui::Label(group, "Caption", "Loading...", kLoadingCaptionAt, {300, 44}, ui::PanelNumber(30));
  Animate(caption->gameObject(), "CaptionGlow", clips::CaptionGlow());
  h.loadingText = group;
  h.loadingBar = ui::LoadingBar(group, kLoadingBarCentre, kLoadingBarSize);
}

// A round button with its caption under it, in a slot of the row (moved as one when the row
// is re-centred).
engine::GameObject* RoundButton(engine::GameObject* parent, const char* name, const char* art, int slot,
                                const char* caption, std::function<void()> onClick, const char* op) {
  // Centres four slots on x 270: slots 0 to 3 lie -1.5, -0.5, 0.5 and 1.5 spacings from it.
  // BuildControllers hands the same centre and spacing to HomeScene, so a change here must be made
  // there too or the row will jump when it is re-centred.
  const float x = 270 + (static_cast<float>(slot) - 1.5f) * kRoundSpacing;
  constexpr Vec2 kSlot{kRoundSpacing, 132};
  // The slot is 132 high and its centre is 26 below kRoundRowY, so its top is 40 above that line.
  // The button sits 40 down inside the slot, which puts the button's centre exactly on kRoundRowY
  // and leaves the space below for the caption.
  engine::GameObject* group = ui::AtCentre(parent, std::string(name) + "Slot", {x, kRoundRowY + 26}, kSlot);
  engine::UIButton* b = ui::IconButton(group, name, Sprite(art), {kSlot.x / 2, 40}, kRoundButton, std::move(onClick));
  ops::Bind(b, op);
  ui::Label(group, std::string(name) + "Caption", caption, {kSlot.x / 2, 92}, {100, 24}, ui::Caption(17));
  return group;
}

void BuildMenu(engine::GameObject& canvas, bool endless, Home& h) {
  engine::GameObject* menu = ui::Fill(&canvas, "UIs");
  ops::Bind(ui::PillButton(menu, "Play", Sprite("btn_green"), "Play", kPlayCentre, kPlaySize,
                           Call(&HomeScene::GotoLevelScene)),
            ops::kGotoLevelScene);
  engine::UIButton* endlessButton = ui::PillButton(menu, "Endless", Sprite("btn_orange"), "Endless", kEndlessCentre,
                                                   kEndlessSize, Call(&HomeScene::StartEndlessMode));
  ops::Bind(endlessButton, ops::kStartEndlessMode);
  if (!endless) {
    // Still pressable (it says why it cannot start yet), but plainly not ready.
    engine::GameObject* tag = ui::AtCentre(endlessButton->gameObject(), "Soon", {kEndlessSize.x - 22, 8}, {84, 35});
    // The tag and its text are children of the Endless button, so they move with it, and the tilt
    // set on the tag turns the text as well.
    ui::AddImage(tag, Sprite("penalty_text_bg"));
    tag->localEulerAngles.z = -12;
    ui::Label(tag, "Text", "Soon", {42, 16}, {80, 30}, ui::ButtonLabel(17));
  }
  // The slots are pushed from left to right, so the order of roundRow is the order on screen.
  h.roundRow.push_back(RoundButton(menu, "Options", "icon_settings", 0, "Settings", Call(&HomeScene::ShowOptionMenu),
                                   ops::kShowOptionMenu));
  h.roundRow.push_back(
      RoundButton(menu, "Characters", "icon_friends", 1, "Friends", Call(&GemsController::Store), ops::kStore));
  // The gift slot is kept twice, by itself and as part of the row, so that HomeScene can single it
  // out and still lay it out with the others.
  h.freeCoins = RoundButton(menu, "FreeCoins", "icon_gift", 2, "Free gift", Call(&HomeScene::OnFreeCoinsClick),
                            ops::kOnFreeCoinsClick);
  h.roundRow.push_back(h.freeCoins);
  h.roundRow.push_back(RoundButton(menu, "Leaderboard", "icon_trophy", 3, "Ranking", Call(&HomeScene::ShowLeaderBoard),
                                   ops::kShowLeaderBoard));

  // The wallet, top right.
  engine::GameObject* wallet = ui::AtCentre(menu, "Wallet", kWalletCentre, kWalletSize);
  ui::AddImage(wallet, Sprite("score_panel"));
  ui::Image(wallet, "Gem", Sprite("gem"), {30, kWalletSize.y / 2}, {34, 34});
  h.wallet = ui::Label(wallet, "Gems", "0", {108, kWalletSize.y / 2}, {120, 40}, ui::HudNumber(26));

  // The clip is set to play on enable and the menu is switched off right after, so the appearing
  // motion belongs to the moment the menu is shown, not to the time it is built.
  Animate(menu, "MenuAppear", clips::MenuAppear());
  menu->SetActive(false);
  h.menu = menu;
}

void BuildOptionMenu(engine::GameObject& canvas, Home& h) {
  const Vec2 size = layout::kSettingsPanelSize;
  // Dialog returns the window that the contents are placed on and stores the dialog object itself
  // through its last argument. That call has to come first, because the sound switch and the other
  // rows dereference h.optionMenu.
  engine::GameObject* w = panels::Dialog(canvas, "OptionMenu", "panel", size, h.optionMenu);
  // One settings panel, named and laid out as the game screen's.
  panels::Ribbon(w, "Settings", size.x);
  panels::SettingCaption(w, "SoundCaption", "Sound", layout::kSettingsFirstRowY);
  panels::SoundSwitch(w, {layout::kSettingsControlX, layout::kSettingsFirstRowY}, *h.optionMenu);
  // The sound row is placed by hand and the shared rows start one step below it. The returned
  // height places the credits, so they follow if rows are added or removed.
  const float below = panels::SettingsRows(w, *h.optionMenu, layout::kSettingsFirstRowY + layout::kSettingsRowStep);
  ui::Label(w, "Credits", "Made with care by the Tovelin team", {size.x / 2, below - 26}, {360, 24}, ui::PanelText(14));
  ops::Bind(ui::PillButton(w, "Back", Sprite("btn_blue"), "Back", {size.x / 2, layout::kSettingsBackY}, {200, 76},
                           Call(&HomeScene::HideOptionMenu)),
            ops::kHideOptionMenu);
}

// The character panel's controls reach the controller that runs the panel (the wallet's
// mirror on the panel has no panel of its own).
std::function<void()> OnPanel(std::function<void(GemsController&)> action) {
  // Two GemsControllers live on this screen, and only the one given a gemStore runs the panel. The
  // loop acts on the first such controller and returns; with no engine or no match the press does
  // nothing.
  return [action = std::move(action)] {
    if (engine::Engine* e = engine::Engine::Current())
      for (GemsController* gems : e->FindObjectsOfType<GemsController>(true))
        if (gems->gemStore) return action(*gems);
  };
}

// Indexed by character number, the same number that picks the art, the price and the saved choice,
// so the order must not change on its own.
constexpr std::array<const char*, 10> kFriendNames = {"Squirrel", "Pig",  "Cow",   "Chick", "Duck",
                                                      "Fox",      "Goat", "Horse", "Jack",  "Sheep"};

void BuildCharacterPanel(engine::GameObject& canvas, Home& h) {
  engine::GameObject* w = panels::Dialog(canvas, "CharacterPanel", "panel", layout::kPanelSize, h.gemStore);
  panels::Ribbon(w, "Friends", layout::kPanelSize.x);
  engine::GameObject* wallet = ui::AtCentre(w, "Wallet", {230, 100}, {170, 50});
  ui::AddImage(wallet, Sprite("score_panel"));
  ui::Image(wallet, "Gem", Sprite("gem"), {28, 25}, {30, 30});
  h.panelWallet = ui::Label(wallet, "Gems", "0", {100, 25}, {110, 36}, ui::HudNumber(24));
  // The ten friends who can throw for the player, in two rows, each with its arm at rest, its
  // name and its price (or the owned marker); a press buys and chooses.
  constexpr float kScale = 0.42f;  // of the 160 x 200 body art
  for (int k = 0; k < 10; ++k) {
    // Five friends to a row: the remainder gives the column and the whole quotient the row. Friend
    // 7 gets column 2 and row 1, so x is 78 + 2 * 76 = 230 and y is 192 + 160 = 352.
    const float x = 78 + static_cast<float>(k % 5) * 76;
    const float y = 192 + static_cast<float>(k / 5) * 160;
    engine::UIImage* glow = ui::Image(w, "Chosen" + std::to_string(k), Sprite("burst_ring"), {x, y + 4}, {84, 84});
    glow->color = engine::Color::Hex(0xffd84a, 0.9f);
    // All ten rings are left switched on here; they go to GemsController as chosenMarks, in
    // character order.
    h.chosenMarks[static_cast<size_t>(k)] = glow->gameObject();
    // The number is captured by value, so each button keeps its own friend after the loop has
    // moved on.
    engine::UIButton* button = ui::IconButton(w, "Friend" + std::to_string(k), Sprite(characters::BodyArt(k)), {x, y},
                                              160 * kScale, OnPanel([k](GemsController& g) { g.select_Character(k); }));
    // IconButton takes a single size, so the rectangle is set again to the shape of the body art:
    // 160 x 200 at 0.42 gives 67.2 x 84, which fits the column step of 76.
    button->gameObject()->GetComponent<engine::UIRect>()->sizeDelta = {160 * kScale, 200 * kScale};
    ops::Bind(button, ops::SelectCharacterName(k));
    // The arm's corner is given in the pixels of the body art, so it must be scaled by the same
    // factor as the body or the arm would come away from the shoulder.
    const Vec2 arm = characters::ArmTopLeftInBody(k);
    ui::AddImage(
        ui::AtTopLeft(button->gameObject(), "Arm", {arm.x * kScale, arm.y * kScale}, {60 * kScale, 90 * kScale}),
        Sprite(characters::ArmArt(k)));
    ui::Label(w, "Name" + std::to_string(k), kFriendNames[static_cast<size_t>(k)], {x, y + 54}, {76, 22},
              ui::PanelText(15));
    // The first friend costs nothing and has no price label. That is why there are nine prices for
    // ten friends.
    if (k == 0) {
      ui::Label(w, "Free", "Free", {x, y + 76}, {76, 22}, ui::PanelText(15));
      continue;
    }
    engine::GameObject* price = ui::AtCentre(w, "Price" + std::to_string(k), {x, y + 76}, {76, 22});
    ui::TextStyle style = ui::PanelText(15);
    style.color = engine::Color::Hex(0x2f74e8);
    // Shifted by one because friend 0 is skipped: friend 1 fills entry 0 and friend 9 fills entry
    // 8.
    h.prices[static_cast<size_t>(k - 1)] = ui::AddText(price, std::to_string(SavedRecords::kCharacterPrice), style);
  }
  ops::Bind(ui::PillButton(w, "HowToPlay", Sprite("btn_blue"), "How to play", {230, 508}, {200, 62},
                           OnPanel([](GemsController& g) { g.instructions(); })),
            ops::kInstructions);
  ops::Bind(ui::IconButton(w, "Close", Sprite("icon_close"), {408, 62}, 64,
                           OnPanel([](GemsController& g) { g.close_Store(); })),
            ops::kCloseStore);
}

// The instructions: one line, with its picture, for each kind a player meets.
void BuildInstructions(engine::GameObject& canvas, Home& h) {
  engine::GameObject* w = panels::Dialog(canvas, "Instructions", "panel", layout::kPanelSize, h.help);
  panels::Ribbon(w, "How to play", layout::kPanelSize.x);
  struct Line {
    const char* art;
    const char* text;
    const char* over = nullptr;  // drawn over the picture (a squirrel in its ring, the frost)
  };
  // The count is written by hand. More lines than 13 will not compile, but fewer would leave
  // entries at the end whose art and text are null, so change the number along with the list.
  constexpr std::array<Line, 13> kLines = {{
      {"bubble_01", "Aim and fire: three of a colour burst"},
      {"ring_03", "Free every squirrel to win the level", "squirrel_in_bubble"},
      {"star_on", "Score more for up to three stars"},
      {"thunder", "Thunder bursts its whole row"},
      {"plasma", "Plasma bursts your colour everywhere"},
      {"bomb", "Bomb blasts everything around it"},
      {"wild", "Wild joins any colour it touches"},
      {"changing_02", "Changing takes a new colour each shot"},
      {"iron", "Iron never bursts: drop it instead"},
      {"anchor", "Anchor holds up what hangs from it"},
      {"bubble_02", "Frozen thaws when a neighbour bursts", "frost"},
      {"blank_01", "Blank costs you a shot when it bursts"},
      {"gem", "Win levels for gems to buy friends"},
  }};
  for (size_t i = 0; i < kLines.size(); ++i) {
    // Thirteen rows, 31 apart, run from y 96 to 468. The last label ends at 482 and the Close
    // button begins at 489, so one more row would need a smaller step.
    const float y = 96 + static_cast<float>(i) * 31;
    engine::UIImage* kind =
        ui::Image(w, std::string("Kind") + std::to_string(i), Sprite(kLines[i].art), {58, y}, {28, 28});
    // The upper picture is a child of the 28 x 28 one, and {14, 14} is the middle of that.
    if (kLines[i].over) ui::Image(kind->gameObject(), "Over", Sprite(kLines[i].over), {14, 14}, {26, 26});
    ui::TextStyle style = ui::PanelText(16);
    style.alignment = engine::TextAnchor::MiddleLeft;
    // Centred at 256 and 336 wide, the label runs from x 88 to 424, which leaves a gap after the
    // picture ending at 72.
    ui::Label(w, std::string("Line") + std::to_string(i), kLines[i].text, {256, y}, {336, 28}, style);
  }
  ops::Bind(ui::PillButton(w, "Close", Sprite("btn_green"), "Got it!", {330, 518}, {170, 58},
                           OnPanel([](GemsController& g) { g.close_Instructions(); })),
            ops::kCloseInstructions);
  // Every bubble card again, paged through over the instructions.
  engine::Ref<BubbleCards> bubbleCards = cards::Build(canvas);
  ops::Bind(ui::PillButton(w, "BubbleGuide", Sprite("btn_blue"), "Bubbles", {130, 518}, {170, 58},
                           [bubbleCards] {
                             // The handle is tested when the button is pressed, so a press with no
                             // cards there does nothing.
                             if (bubbleCards) bubbleCards->Browse();
                           }),
            ops::kBubbleGuide);
}

// The ranking: the best endless games, the best levels with their stars, where the newest
// result stands, share and close. Rows run from x 48 to 412 of the 460-wide panel.
void BuildLeaderboardPanel(engine::GameObject& canvas, engine::GameObject& root) {
  // A local is enough for the dialog object, because it goes straight to the LeaderboardPanel
  // component and no other controller needs it.
  engine::GameObject* dialog = nullptr;
  engine::GameObject* w = panels::Dialog(canvas, "LeaderboardPanel", "panel", layout::kPanelSize, dialog);
  panels::Ribbon(w, "Ranking", layout::kPanelSize.x);
  auto* board = root.AddComponent<LeaderboardPanel>();
  board->panel = dialog;
  ui::TextStyle heading = ui::PanelText(22);
  heading.alignment = engine::TextAnchor::MiddleLeft;
  ui::TextStyle left = ui::PanelText(20);
  left.alignment = engine::TextAnchor::MiddleLeft;
  left.bold = false;
  ui::TextStyle right = ui::PanelText(17);
  right.alignment = engine::TextAnchor::MiddleRight;
  right.bold = false;
  constexpr float kLeft = 48, kRight = 412, kRowHeight = 28;
  // Makes one empty row centred on y and returns its parts for the board to fill. Captions start
  // at x 48, scores end at 227, the stars take 230 to 290 and dates end at 412; the stars start
  // hidden.
  auto row = [&](const std::string& name, float y) {
    LeaderboardPanel::Row r;
    r.caption = ui::Label(w, name + "Caption", "", {kLeft + 60, y}, {120, kRowHeight}, left);
    // Copied from the caption's style so that the two match, then aligned to the right so that
    // scores line up by their last digit.
    ui::TextStyle number = left;
    number.alignment = engine::TextAnchor::MiddleRight;
    r.score = ui::Label(w, name + "Score", "", {172, y}, {110, kRowHeight}, number);
    for (int i = 0; i < 3; ++i) {
      engine::UIImage* star =
          ui::Image(w, name + "Star" + std::to_string(i + 1), Sprite("star_on"), {240 + static_cast<float>(i) * 20, y}, {20, 20});
      star->gameObject()->SetActive(false);
      r.stars[static_cast<size_t>(i)] = star->gameObject();
    }
    r.date = ui::Label(w, name + "Date", "", {kRight - 50, y}, {100, kRowHeight}, right);
    return r;
  };
  // The running height. Each later use adds its step before placing, so the first endless row is
  // at 124, and the levels heading comes 40 below the last endless row.
  float y = 96;
  board->endlessHeading = ui::Label(w, "EndlessHeading", "", {kLeft + 160, y}, {320, 30}, heading);
  for (int k = 0; k < LeaderboardPanel::kEndlessRows; ++k) board->endlessRows.push_back(row("Endless" + std::to_string(k), y += kRowHeight));
  y += 12;
  board->levelsHeading = ui::Label(w, "LevelsHeading", "", {kLeft + 160, y += kRowHeight}, {320, 30}, heading);
  // The last level row lands at 136 plus 28 for each row in both lists. The newest line's box
  // begins at 432, so the two lists have room for ten rows together: the last is then centred at
  // 416 and ends at 430.
  for (int k = 0; k < LeaderboardPanel::kLevelRows; ++k) board->levelRows.push_back(row("Level" + std::to_string(k), y += kRowHeight));
  board->emptyText = ui::Label(w, "Empty", "", {230, 240}, {360, 60}, ui::PanelText(20));
  board->emptyText->wrap = true;
  board->newestLine = ui::Label(w, "Newest", "", {230, 448}, {380, 32}, ui::PanelText(20));
  // The buttons hold this handle instead of the raw pointer and test it on each press.
  engine::Ref<LeaderboardPanel> ref(board);
  ops::Bind(ui::PillButton(w, "Share", Sprite("btn_green"), "Share", {230, 500}, {170, 62},
                           [ref] {
                             if (ref) ref->Share();
                           }),
            ops::kShareText);
  ops::Bind(ui::IconButton(w, "Close", Sprite("icon_close"), {408, 62}, 64,
                           [ref] {
                             if (ref) ref->Close();
                           }),
            ops::kCloseLeaderBoard);
}

// Runs after every panel is built, since it copies the pointers left in Home. Nothing here may
// keep a reference to h itself, which lives only as long as BuildHomeScene runs.
void BuildControllers(engine::GameObject& root, const Home& h, bool endless) {
  auto* home = root.AddComponent<HomeScene>();
  home->LoadingText = h.loadingText;
  home->LoadingBar = h.loadingBar;
  home->UIs = h.menu;
  home->Gang = h.gang;
  home->OptionMenu = h.optionMenu;
  for (engine::GameObject* slot : h.roundRow) home->roundRow.push_back(slot);
  home->FreeCoinsSlot = h.freeCoins;
  // Must equal the centre that RoundButton lays the slots around.
  home->roundRowCentre = 270;
  home->roundSpacing = kRoundSpacing;
  home->endlessAvailable = endless;
  root.AddComponent<InitScript>();
  auto* gems = root.AddComponent<GemsController>();
  gems->text = h.wallet;
  gems->gemStore = h.gemStore;
  gems->help = h.help;
  // Lists the label fields in price order, so that a loop can fill them. The field names count
  // from one: prices[0], for friend 1, goes to c2, and prices[8], for friend 9, goes to c10. The
  // table needs as many entries as there are prices.
  engine::Ref<engine::UIText>* labels[] = {&gems->c2, &gems->c3, &gems->c4, &gems->c5, &gems->c6,
                                           &gems->c7, &gems->c8, &gems->c9, &gems->c10};
  for (size_t k = 0; k < h.prices.size(); ++k) *labels[k] = h.prices[k];
  for (size_t k = 0; k < h.chosenMarks.size(); ++k) gems->chosenMarks[k] = h.chosenMarks[k];
  gems->deniedClip = engine::AudioClips::Get("sfxDenied");
  // The panel's own copy of the wallet follows the same wallet.
  engine::GameObject* mirror = root.engine().CreateObject("PanelWallet", &root);
  // This second controller is given only a label and no gemStore, and OnPanel relies on that to
  // pass over it.
  mirror->AddComponent<GemsController>()->text = h.panelWallet;
}

}  // namespace

void BuildHomeScene(engine::Engine& e) {
  GameAudioSetting::ApplySavedSetting();
  overlay::Ensure(e);
  engine::Instantiate(engine::Prefab{"SoundRegistry",
                                     [](engine::GameObject& obj) {
                                       obj.AddComponent<ObjectInitialize>()->baseManager = sound::MakeRegistry();
                                     }},
                      {}, {});
  // Read once and used for both the Soon tag and HomeScene's endlessAvailable, so the look of the
  // button and what it does cannot disagree.
  const bool endless = HasEndlessMode();
  Home h;
  BuildWorld(e, h);
  BuildSky(e);

  engine::GameObject* canvas = Canvas(e, "MenuCanvas", 0);
  engine::UIImage* logo = ui::Image(canvas, "Logo", Sprite("logo"), kLogoCentre, kLogoSize);
  auto* anim = logo->gameObject()->AddComponent<engine::Animator>();
  // The drop is the default state and leads into the idle one by the exit transition. Only
  // LogoIdle is listed for AmbientMotion, so the entrance is not counted as ambient motion.
  anim->AddState("LogoDrop", clips::LogoDrop());
  anim->AddState("LogoIdle", clips::LogoIdle());
  anim->AddExitTransition("LogoDrop", "LogoIdle");
  logo->gameObject()->AddComponent<AmbientMotion>()->states = {"LogoIdle"};
  anim->SetDefaultState("LogoDrop");
  BuildLoading(*canvas, h);
  BuildMenu(*canvas, endless, h);

  engine::GameObject* dialogs = Canvas(e, "DialogCanvas", 10);
  // Keys and pads move a ring over the menu's buttons, and over a dialog's while it is up.
  ui::FocusRing(e, false);
  BuildOptionMenu(*dialogs, h);
  BuildCharacterPanel(*dialogs, h);
  BuildInstructions(*dialogs, h);
  // The board's component sits on an object of its own, outside the dialog, so hiding the panel
  // does not switch the component off.
  engine::GameObject* leaderboard = e.CreateObject("LeaderboardController");
  BuildLeaderboardPanel(*dialogs, *leaderboard);

  // Comes last so that every pointer in Home is filled in. The whole setup is one template, so the
  // controllers' creation steps run only once their references are in place. Home is captured by
  // reference, so the template must not be kept and used after this function returns.
  engine::Instantiate(
      engine::Prefab{"HomeController", [&h, endless](engine::GameObject& root) { BuildControllers(root, h, endless); }},
      {}, {});
}

}  // namespace content
