// SPDX-License-Identifier: MIT
#include "content/LevelMap.h"

#include <array>
#include <string>
#include <vector>

#include "audio/GameAudioSetting.h"
#include "audio/ObjectInitialize.h"
#include "content/Clips.h"
#include "content/Layout.h"
#include "content/MapLayout.h"
#include "content/Operations.h"
#include "content/Overlay.h"
#include "content/Sound.h"
#include "content/UiKit.h"
#include "content/WorldKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIButton.h"
#include "engine/render/UICanvas.h"
#include "engine/render/UIFocusRing.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "engine/render/WorldButton.h"
#include "menus/AmbientMotion.h"
#include "menus/BranchPairSetup.h"
#include "menus/DisableAnimator.h"
#include "menus/LevelSelectController.h"
#include "menus/MeshAnimationAdapter.h"
#include "menus/MovingQueue.h"
#include "menus/ParallaxScrolling.h"
#include "menus/SelectLevel.h"
#include "services/SdkManager.h"

namespace content {

using namespace maplayout;
using engine::Sprite;
using engine::Vec2;
using engine::Vec3;

namespace {

// World drawing order on the map.
constexpr int kSkyOrder = -100;
constexpr int kZoneOrder = -50;
// A sign's title is drawn at this order plus one, at -39, so it lies over the sign and still under
// the buttons, which begin at 0.
constexpr int kSignOrder = -40;
constexpr int kButtonOrder = 0;  // face 0, number 1, lock 2, sockets 3, stars 4
constexpr int kIconOrder = 20;
constexpr int kBackOrder = 30;

// The art name serves twice, as the sprite's name and as the tail of the zone object's name.
struct ZoneLook {
  const char* art;
  const char* title;
};
// Listed from the bottom of the map upwards, since the index is also the zone's place in the
// stack. Keep an entry for each of the kZones zones: a shorter list still compiles, but the
// missing entries hold null names, which BuildZones would add to a std::string.
constexpr std::array<ZoneLook, kZones> kZoneLooks = {{{"map_meadow", "Sunny Meadow"},
                                                      {"map_forest", "Whispering Woods"},
                                                      {"map_lake", "Crystal Lake"},
                                                      {"map_autumn", "Amber Hollow"},
                                                      {"map_snow", "Frosty Peaks"}}};

// Gathers what the build functions make, so that SetUp can hand it to the controller at the end.
// It owns nothing and lives only as long as the call to BuildLevelSelect; a pointer stays null
// until its build function has run, so SetUp must come after them.
struct Map {
  engine::GameObject* background = nullptr;
  engine::GameObject* mapCanvas = nullptr;
  engine::GameObject* icon = nullptr;
  engine::GameObject* backButton = nullptr;
  engine::UIText* starCounter = nullptr;
  engine::GameObject* fadeIn = nullptr;
  engine::GameObject* loadingCanvas = nullptr;
  engine::UIImage* loadingBar = nullptr;
  engine::GameObject* loading = nullptr;
  engine::GameObject* dialog = nullptr;
  engine::GameObject* popup = nullptr;
  engine::UIText* levelText = nullptr;
  engine::UIText* highScoreText = nullptr;
  engine::UIText* goalText = nullptr;
  std::array<engine::GameObject*, 3> highestStars{};
  engine::UIButton* playButton = nullptr;
  std::vector<engine::Ref<BranchPairSetup>> pieces;  // numbered for the map's controller
};

// Makes a root canvas with its own layer. The orders used below are 0 for the star counter, 20 for
// the play dialog, 40 for the fade cover, 50 for the loading screen and 60 for the indicator shown
// after Play.
engine::GameObject* Canvas(engine::Engine& e, const char* name, int sortingOrder) {
  engine::GameObject* obj = e.CreateObject(name);
  obj->AddComponent<engine::UICanvas>()->sortingOrder = sortingOrder;
  return obj;
}

// Turns a controller method into a button action. The controller is looked up at the moment of the
// press, because the buttons are built before it exists; if none is found, the press does nothing.
std::function<void()> Call(void (LevelSelectController::*operation)()) {
  return [operation] {
    if (auto* c = engine::FindObjectOfType<LevelSelectController>(true)) (c->*operation)();
  };
}

// ---------------------------------------------------------------- the world

void BuildZones(engine::GameObject& canvas) {
  // Zones are stacked upwards from kPathBottom. Zone 2, for example, starts two zone heights above
  // it, and its picture is centred half a zone height higher still.
  for (int z = 0; z < kZones; ++z) {
    const float bottom = kPathBottom + kZoneHeight * static_cast<float>(z);
    world::SpriteChild(canvas, std::string("Zone-") + kZoneLooks[static_cast<size_t>(z)].art,
                       Sprite(kZoneLooks[static_cast<size_t>(z)].art), {0, bottom + kZoneHeight / 2, 0}, kZoneArtSize,
                       kZoneOrder);
    // The zone's sign; its name glows softly.
    engine::GameObject* sign = world::SpriteChild(canvas, "Sign", Sprite("zone_sign"),
                                                  {kSignOffset.x, bottom + kSignOffset.y, 0}, kSignSize, kSignOrder)
                                   ->gameObject();
    // A child of the sign, so its position is an offset from the sign's centre and not a place on
    // the map.
    engine::GameObject* title = canvas.engine().CreateObject("Title", sign);
    title->localPosition = {0, kSignTextLift, 0};
    world::AddText(*title, kZoneLooks[static_cast<size_t>(z)].title, kSignTextSize, engine::Color::Hex(0xfff4d6),
                   engine::Color::Hex(0x4a2a12), kSignOrder + 1);
    title->AddComponent<MeshAnimationAdapter>();
    auto* glow = title->AddComponent<engine::Animator>();
    glow->AddState("CaptionGlow", clips::CaptionGlow());
    glow->SetDefaultState("CaptionGlow");
    // The animator's state, its default and this list must use the same name; rename them
    // together.
    title->AddComponent<AmbientMotion>()->states = {"CaptionGlow"};
  }
}

// Builds one level button with two alternative looks, the locked stone and the open face, and
// stores both in the SelectLevel component. Neither is hidden here and no level number is given;
// the button is returned inactive, and BuildPieces puts it in its piece's list.
engine::GameObject* BuildButton(engine::GameObject& piece, Vec3 at) {
  engine::Engine& e = piece.engine();
  engine::GameObject* b = e.CreateObject("Level", &piece);
  // The button is placed by its position in the world, while the parts added below use offsets
  // from the button.
  b->SetPosition(at);
  auto* level = b->AddComponent<SelectLevel>();

  // A locked button is the padlocked stone alone. An open one is its face, its number and its
  // stars, all inside the star container that only open buttons show, so that nothing is
  // drawn under the stone (the map draws fifty of these).
  level->LockedMark =
      world::SpriteChild(*b, "Locked", Sprite("level_locked"), {}, {kButtonSize, kButtonSize}, kButtonOrder)
          ->gameObject();
  // Its number, small and muted on the stone's foot, so the map reads as a path of levels.
  engine::GameObject* lockedNumber = e.CreateObject("LockedNumber", level->LockedMark.get());
  // The stone's lower edge is half a button size below the centre, so 0.3 puts the number three
  // fifths of the way down to it.
  lockedNumber->localPosition = {0, -kButtonSize * 0.3f, 0};
  level->LockedNumber = world::AddText(*lockedNumber, "", kNumberSize * 0.7f, engine::Color::Hex(0xf4ead8),
                                       engine::Color::Hex(0x4b4038), kButtonOrder + 1);
  level->LockedNumber->outlineWidth = 0.022f;
  // Pressed, the stone shakes and says which level opens it.
  auto* shake = level->LockedMark->AddComponent<engine::Animator>();
  shake->AddState("LockShake", clips::LockShake());
  // With false the shake does not start by itself, unlike the looping states on this map; the
  // press handler below starts it.
  shake->SetDefaultState("LockShake", false);
  auto* locked = level->LockedMark->AddComponent<engine::WorldButton>();
  locked->size = {kButtonSize, kButtonSize};
  locked->focusable = false;  // the keys walk the open levels only
  // The handler outlives this function, so it keeps Refs and tests them before use instead of
  // relying on raw pointers.
  engine::Ref<SelectLevel> which = level;
  engine::Ref<engine::Animator> shaking = shake;
  locked->onClick = [which, shaking] {
    if (shaking) {
      // Enabled before Play, so that the shake also runs when the animator has been switched off.
      shaking->SetEnabled(true);
      shaking->Play("LockShake");
    }
    // The ID is read at the press, so the handler can be made before the button has its number. A
    // locked level 7 answers "Win level 6 to open this one"; level 1 has no level before it and
    // gives no message. Without an SdkManager the stone only shakes.
    if (which && which->ID > 1)
      if (SdkManager* sdk = SdkManager::instance())
        sdk->_ShowAndroidToastMessage("Win level " + std::to_string(which->ID - 1) + " to open this one");
  };
  engine::GameObject* open = e.CreateObject("StarContainer", b);
  world::SpriteChild(*open, "Face", Sprite("level_open"), {}, {kButtonSize, kButtonSize}, kButtonOrder);
  engine::GameObject* number = e.CreateObject("MapName", open);
  number->localPosition = {0, 0.02f, 0};
  level->MapName =
      world::AddText(*number, "1", kNumberSize, engine::Color::White(), engine::Color::Hex(0x1f5a14), kButtonOrder + 1);
  level->MapName->outlineWidth = 0.028f;
  // The three sockets are one picture; the stars won sit in them.
  world::SpriteChild(*open, "Sockets", Sprite("level_sockets"), {0, kSocketsCentreY, 0}, kSocketsSize,
                     kButtonOrder + 3);
  // Three stars are made for each button, in the order of kStarAt, and kept in Stars so that the
  // number won can be shown later by switching them.
  for (int i = 0; i < 3; ++i)
    level->Stars[i] = world::SpriteChild(*open, "Star" + std::to_string(i), Sprite("star_on"), kStarAt[i],
                                         {kStarSize * 1.1f, kStarSize * 1.1f}, kButtonOrder + 4)
                          ->gameObject();
  level->StarContainer = open;

  // This button sits on the root and covers the same square as the stone's own button. It leads to
  // Select, where the stone's leads to the shake and the message.
  auto* press = b->AddComponent<engine::WorldButton>();
  press->size = {kButtonSize, kButtonSize};
  engine::Ref<SelectLevel> self = level;
  press->onClick = ui::WithClick([self] {
    if (self) self->Select();
  });
  // Shown once the numbering reaches it.
  b->SetActive(false);
  return b;
}

void BuildPieces(engine::GameObject& canvas, int buttons, Map& m) {
  // Positions are worked out once for the whole path and indexed by the level's place in it,
  // without a check, so there must be at least as many as there are buttons.
  const std::vector<Vec3> at = ButtonPositions(buttons);
  engine::Engine& e = canvas.engine();
  // Cuts the path into pieces, the last of which may be short. If a piece held 8, 50 buttons would
  // give Branch1 to Branch7, with only 2 buttons in the last. With no buttons, no piece is made.
  for (int first = 0; first < buttons; first += kButtonsPerPiece) {
    engine::GameObject* piece = e.CreateObject("Branch" + std::to_string(first / kButtonsPerPiece + 1), &canvas);
    auto* setup = piece->AddComponent<BranchPairSetup>();
    // Pieces and the buttons inside them are added in path order. Numbering that follows the lists
    // depends on this, so do not reorder them.
    m.pieces.emplace_back(setup);
    for (int k = first; k < std::min(buttons, first + kButtonsPerPiece); ++k)
      setup->ButtonList.emplace_back(BuildButton(*piece, at[static_cast<size_t>(k)]));
  }
}

// Makes four separate roots, the background, the map, the squirrel's pin and the back button,
// because the controller receives each one on its own.
void BuildWorld(engine::Engine& e, int buttons, Map& m) {
  engine::GameObject* background = e.CreateObject("BackgroundContainer");
  world::SpriteChild(*background, "Sky", Sprite("map_sky"), {0, kSkyOffset, 0}, kSkySize, kSkyOrder);
  // Clouds drift across the sky between the islands, wrapping round past the sides.
  for (size_t i = 0; i < kSkyClouds.size(); ++i) {
    const SkyCloud& c = kSkyClouds[i];
    engine::GameObject* cloud = world::SpriteChild(*background, "Cloud" + std::to_string(i), Sprite(c.art),
                                                   {c.x, c.y, 0}, {c.width, 0}, kSkyOrder + 1)
                                    ->gameObject();
    auto* drift = cloud->AddComponent<ParallaxScrolling>();
    // The speed is along x only and its sign gives the direction, although the limit and the
    // switch that go with it are named for the vertical.
    drift->Velocity = {c.speed, 0};
    drift->VerticalLimit = kSkyCloudWrap;
    drift->VerticalParallax = true;
  }
  m.background = background;

  engine::GameObject* canvas = e.CreateObject("MapCanvas");
  BuildZones(*canvas);
  BuildPieces(*canvas, buttons, m);
  m.mapCanvas = canvas;

  engine::GameObject* icon = e.CreateObject("SquirrelIcon");
  // The pin is a child, so the components on the root that move and bob the icon carry the pin and
  // its face together. The face is raised by (60 - 47) / 120, about 0.108 of the pin's height,
  // from the pin's middle, and so follows any change of kPinSize.
  engine::GameObject* pin = world::SpriteChild(*icon, "Pin", Sprite("map_pin"), {}, kPinSize, kIconOrder)->gameObject();
  world::SpriteChild(*pin, "Face", Sprite("face_token"), {0, kPinSize.y * (60.f - 47.f) / 120.f, 0},
                     {kPinFace, kPinFace}, kIconOrder + 1);
  icon->AddComponent<MovingQueue>();
  auto* bob = icon->AddComponent<engine::Animator>();
  bob->AddState("IconBob", clips::IconBob());
  bob->SetDefaultState("IconBob");
  icon->AddComponent<AmbientMotion>()->states = {"IconBob"};
  m.icon = icon;

  engine::GameObject* back = e.CreateObject("BackButton");
  // SetUp gives the controller this same height as backButtonDisplacement, so the button's first
  // place and the controller's offset agree. Change them together.
  back->SetPosition({kBackButtonX, kBackButtonDisplacement, 0});
  world::AddSprite(*back, Sprite("icon_home"), {kBackButtonSize, kBackButtonSize}, kBackOrder);
  auto* press = back->AddComponent<engine::WorldButton>();
  press->size = {kBackButtonSize, kBackButtonSize};
  press->operation = ops::kBackToHomeScene;
  press->onClick = ui::WithClick(Call(&LevelSelectController::BackToHomeScene));
  m.backButton = back;
}

// ---------------------------------------------------------------- the UI

void BuildCounter(engine::GameObject& canvas, Map& m) {
  // Centred at (440, 46) and 180 wide, the plaque spans x 350 to 530 of the 540-wide canvas, which
  // leaves 10 units at the right edge.
  engine::GameObject* plaque = ui::AtCentre(&canvas, "StarCounter", {440, 46}, {180, 56});
  ui::AddImage(plaque, Sprite("score_panel"));
  ui::Image(plaque, "Star", Sprite("star_on"), {30, 27}, {42, 42});
  // A starting text only: 150 is three stars for each of fifty levels and does not follow the
  // number of buttons passed in.
  m.starCounter = ui::Label(plaque, "Count", "0/150", {108, 28}, {130, 40}, ui::HudNumber(24));
}

// Builds two covers, both left active, so the map starts hidden. The loading screen is on layer 50
// and the fade cover on 40, so when the first goes away the second is already in place beneath it.
void BuildLoadingLayer(engine::Engine& e, Map& m) {
  engine::GameObject* layer = Canvas(e, "LoadingCanvas", 50);
  engine::UIImage* backdrop = ui::AddImage(ui::Fill(layer, "Backdrop"), Sprite("fade_cover"));
  // Takes the touches, so that nothing under the loading screen is pressed while the map is being
  // prepared.
  backdrop->raycastTarget = true;
  ui::Image(layer, "Pin", Sprite("map_pin"), {270, 380}, {100, 120});
  ui::Image(layer, "Face", Sprite("face_token"), {270, 372}, {76, 76});
  engine::UIText* caption = ui::Label(layer, "Caption", "Loading map...", {270, 486}, {320, 44}, ui::PanelNumber(28));
  auto* glow = caption->gameObject()->AddComponent<engine::Animator>();
  glow->AddState("CaptionGlow", clips::CaptionGlow());
  glow->SetDefaultState("CaptionGlow");
  m.loadingBar = ui::LoadingBar(layer, {270, 540}, {320, 26});
  m.loadingCanvas = layer;

  // The cover the map fades in from once it is ready.
  engine::GameObject* cover = ui::Fill(Canvas(e, "FadeCanvas", 40), "FadeInScene");
  ui::AddImage(cover, Sprite("fade_cover"));
  auto* anim = cover->AddComponent<engine::Animator>();
  anim->AddState("FadeIn", clips::MapFadeIn());
  anim->SetDefaultState("FadeIn", false);
  cover->AddComponent<DisableAnimator>();
  m.fadeIn = cover;
}

// Builds the play dialog and the indicator that follows it, both inactive at the end. The dialog
// is kept as two objects: the root, which includes the dim backdrop, and the window, which has the
// opening animation.
void BuildDialog(engine::Engine& e, Map& m) {
  engine::GameObject* canvas = Canvas(e, "DialogCanvas", 20);
  engine::GameObject* root = ui::Fill(canvas, "ConfirmPlayMenu");
  engine::UIImage* backdrop = ui::AddImage(ui::Fill(root, "Backdrop"), Sprite());
  backdrop->color = engine::Color::Hex(0x0a1020, layout::kBackdropAlpha);
  backdrop->raycastTarget = true;
  // Positions inside the window are measured from its own top-left corner, so x 220 is its middle.
  // On the canvas the window spans x 50 to 490 and y 230 to 730.
  constexpr Vec2 kSize{440, 500};
  engine::GameObject* w = ui::AtCentre(root, "ConfirmPlayPopup", {270, 480}, kSize);
  ui::AddImage(w, Sprite("panel"));
  // At centre y 30 and 90 high, the ribbon runs from -15 to 75, so it stands 15 units above the
  // window's top edge.
  engine::GameObject* ribbon = ui::AtCentre(w, "Ribbon", {kSize.x / 2, 30}, layout::kRibbonSize);
  ui::AddImage(ribbon, Sprite("ribbon"));
  ui::Label(ribbon, "Title", "Level", {layout::kRibbonSize.x / 2, 37}, {240, 50}, ui::PanelTitle(34));
  m.levelText = ui::Label(w, "LevelText", "01", {kSize.x / 2, 138}, {240, 90}, ui::PanelNumber(72));

  // The middle star is larger and 16 units higher. The left one spans x 88 to 168 and the middle
  // one 172 to 268, a gap of 4; a larger size needs wider centres too.
  const Vec2 at[3] = {{128, 238}, {220, 222}, {312, 238}};
  const float size[3] = {80, 96, 80};
  // The sockets are made before the stars, in the same places and sizes, so that a star covers its
  // socket and hiding the star leaves the empty socket in view.
  for (int i = 0; i < 3; ++i)
    ui::Image(w, "Socket" + std::to_string(i + 1), Sprite("star_off"), at[i], {size[i], size[i]});
  for (int i = 0; i < 3; ++i)
    m.highestStars[static_cast<size_t>(i)] =
        ui::Image(w, "Star" + std::to_string(i + 1), Sprite("star_on"), at[i], {size[i], size[i]})->gameObject();

  ui::Label(w, "BestCaption", "BEST", {220, 298}, {200, 26}, ui::PanelText(19));
  m.highScoreText = ui::Label(w, "HighScoreText", "0", {220, 328}, {300, 38}, ui::PanelText(30));
  m.goalText = ui::Label(w, "GoalText", "", {220, 368}, {380, 30}, ui::PanelText(21));
  // Kept in the map record because both the focus scope below and the controller refer to it.
  m.playButton = ops::Bind(ui::PillButton(w, "PlayButton", Sprite("btn_green"), "Play", {220, 432}, {230, 82},
                                          Call(&LevelSelectController::PlayGame)),
                           ops::kPlayGame);
  ops::Bind(
      ui::IconButton(w, "Close", Sprite("icon_close"), {400, 70}, 64, Call(&LevelSelectController::ClosePlayDialog)),
      ops::kClosePlayDialog);

  // The animator is on the window and not on the root, so the backdrop does not scale with it.
  auto* anim = w->AddComponent<engine::Animator>();
  anim->AddState("CanvasScaleUp", clips::CanvasScaleUp());
  anim->SetDefaultState("CanvasScaleUp", false);
  w->AddComponent<DisableAnimator>();
  // While the dialog is up, keys and pads move among its buttons, starting on Play.
  root->AddComponent<engine::UIFocusScope>()->firstFocus = m.playButton->gameObject();
  root->SetActive(false);
  m.dialog = root;
  m.popup = w;

  // After Play: the way into the level.
  engine::GameObject* loading = ui::Fill(Canvas(e, "LoadingIndicator", 60), "Loading");
  engine::UIImage* dim = ui::AddImage(ui::Fill(loading, "Backdrop"), Sprite());
  dim->color = engine::Color::Hex(0x0a1020, 0.8f);
  dim->raycastTarget = true;
  engine::UIImage* card = ui::Image(loading, "Card", Sprite(), {270, 480}, {280, 220});
  card->color = engine::Color::Hex(0x1a2340, 0.95f);
  card->cornerRadius = 28;
  engine::UIImage* bubble = ui::Image(loading, "Bubble", Sprite("bubble_05"), {270, 450}, {96, 96});
  auto* spin = bubble->gameObject()->AddComponent<engine::Animator>();
  spin->AddState("LoadingSpin", clips::LoadingSpin());
  spin->SetDefaultState("LoadingSpin");
  ui::Label(loading, "Caption", "Loading...", {270, 540}, {260, 44}, ui::PanelNumber(30));
  loading->SetActive(false);
  m.loading = loading;
}

// Copies the collected references into the controller. The focus ring is not among them; it is set
// where the camera is made.
void SetUp(LevelSelectController& c, const Map& m) {
  c.BackButton = m.backButton;
  c.backButtonDisplacement = kBackButtonDisplacement;
  c.BackgroundContainer = m.background;
  c.maxBg = kMaxBg;
  c.minBg = kMinBg;
  c.FadeInScene = m.fadeIn;
  c.StarCounterDisplay = m.starCounter;
  c.ConfirmPlayMenu = m.dialog;
  c.ConfirmPlayPopup = m.popup;
  c.LevelText = m.levelText;
  c.HighScoreText = m.highScoreText;
  c.GoalText = m.goalText;
  for (size_t i = 0; i < 3; ++i) c.HighestStars[i] = m.highestStars[i];
  c.SquirrelIcon = m.icon;
  c.LoadingCanvas = m.loadingCanvas;
  c.LoadingBar = m.loadingBar;
  c.Loading = m.loading;
  c.MapCanvas = m.mapCanvas;
  c.PlayButton = m.playButton;
  // The controller is not handed this list. The link is made from the other side, by giving each
  // piece that still exists a pointer to the controller.
  for (const engine::Ref<BranchPairSetup>& piece : m.pieces)
    if (piece) piece->map = &c;
}

}  // namespace

// Builds the whole scene in order: saved audio setting, overlay and sound registry first, then the
// world and the UI, and last the camera with the controller.
void BuildLevelSelect(engine::Engine& e, int buttons) {
  GameAudioSetting::ApplySavedSetting();
  overlay::Ensure(e);
  engine::Instantiate(engine::Prefab{"SoundRegistry",
                                     [](engine::GameObject& obj) {
                                       obj.AddComponent<ObjectInitialize>()->baseManager = sound::MakeRegistry();
                                     }},
                      {}, {});
  Map m;
  BuildWorld(e, buttons, m);
  BuildCounter(*Canvas(e, "MapUI", 0), m);
  BuildLoadingLayer(e, m);
  BuildDialog(e, m);
  // The ring and the controller refer to each other, so the ring is made first and its callbacks
  // are filled in once the controller exists.
  engine::UIFocusRing* ring = ui::FocusRing(e, false);

  // The view, with the map's controller on it, made last so that it starts with every
  // reference in place.
  engine::Instantiate(engine::Prefab{"Main Camera",
                                     [&m, ring](engine::GameObject& cam) {
                                       cam.tag = "MainCamera";
                                       cam.localPosition = layout::kCameraPosition;
                                       auto* camera = cam.AddComponent<engine::Camera>();
                                       // Half the view's height, as in the layout: 5 gives a view
                                       // 10 world units high.
                                       camera->orthographicSize = layout::kViewSize;
                                       camera->backgroundColor = engine::Color::Hex(0x9fc8f2);
                                       auto* map = cam.AddComponent<LevelSelectController>();
                                       SetUp(*map, m);
                                       // The view follows the keys' focus among the level buttons.
                                       map->focusRing = ring;
                                       // The ring's callbacks hold a Ref and test it, so they do
                                       // nothing, or return no object, once the controller is
                                       // gone.
                                       engine::Ref<LevelSelectController> view = map;
                                       ring->onFocus = [view](engine::GameObject& focused) {
                                         if (view) view->KeepInView(focused.position().y);
                                       };
                                       // HighestButton is read when the ring asks for it and not
                                       // now, so a button chosen after this setup is still found.
                                       ring->firstFocus = [view] { return view ? view->HighestButton.get() : nullptr; };
                                     }},
                      layout::kCameraPosition, {});
}

}  // namespace content
