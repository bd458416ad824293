// SPDX-License-Identifier: MIT
#include "content/GameScene.h"

#include <array>
#include <string>

#include "audio/GameAudioSetting.h"
#include "audio/ObjectInitialize.h"
#include "content/BubbleCardsPanel.h"
#include "content/BubbleTemplates.h"
#include "content/Characters.h"
#include "content/Effects.h"
#include "content/FieldTop.h"
#include "content/EndlessHud.h"
#include "content/Hud.h"
#include "content/Layout.h"
#include "content/Overlay.h"
#include "content/Panels.h"
#include "content/PlayField.h"
#include "content/Sound.h"
#include "content/UiKit.h"
#include "content/WorldKit.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIButton.h"
#include "engine/render/UICanvas.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "gameplay/ArrowController.h"
#include "gameplay/BubbleIntro.h"
#include "gameplay/DeviceAimController.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "gameplay/LandingPreview.h"
#include "gameplay/SquirrelCounterController.h"
#include "menus/BubbleCards.h"

namespace content {

namespace {

struct Scene {
  playfield::Objects field;
  std::array<engine::GameObject*, 10> characters{};
  hud::Objects hud;
  panels::Objects panels;
};

engine::GameObject* Canvas(engine::Engine& e, const char* name, int sortingOrder) {
  engine::GameObject* obj = e.CreateObject(name);
  obj->AddComponent<engine::UICanvas>()->sortingOrder = sortingOrder;
  return obj;
}

engine::Prefab DotPrefab() {
  return {"Dot", [](engine::GameObject& dot) {
            world::AddSprite(dot, engine::Sprite("dot_01"), {layout::kDotSize, layout::kDotSize}, order::kGuide)
                ->clipTopUi = layout::kFieldTopUi;
          }};
}

void SetUpGameplay(GameplayController& gc, const Scene& s) {
  const auto& f = s.field;
  const auto& h = s.hud;
  const auto& p = s.panels;
  for (size_t i = 0; i < 3; ++i) gc.StarTargetFlags[i] = h.starFlags[i];
  gc.StarMarkerMinGap = layout::kStarMarkerMinGap;
  for (engine::GameObject* star : p.starDisplay) gc.StarDisplay.emplace_back(star);
  gc.BubblePrefab = bubbles::BubblePrefab();
  gc.LoadedPosition = f.loadedPosition;
  gc.WaitingPosition = f.waitingPosition;
  gc.ModePuzzlePrefab = playfield::ModePuzzlePrefab();
  gc.ModeEndlessPrefab = playfield::ModeEndlessPrefab();
  gc.PlayerSquirrel = s.characters[0];
  gc.playerpig = s.characters[1];
  gc.PlayerCow = s.characters[2];
  gc.PlayerChick = s.characters[3];
  gc.PlayerDuck = s.characters[4];
  gc.PlayerFox = s.characters[5];
  gc.PlayerGoat = s.characters[6];
  gc.PlayerHorse = s.characters[7];
  gc.PlayerJack = s.characters[8];
  gc.PlayerSheep = s.characters[9];
  gc.touchableArea = f.touchableArea;
  gc.swapBubbleArea = f.swapBubbleArea;
  gc.SplitBar = f.splitBar;
  gc.BubbleRemainBoard = f.shotsBoard;
  gc.SquirrelCounter = h.squirrelCounter;
  gc.HUDBGEndless = h.hudBgEndless;
  gc.RECT_ScoreBoard = h.rectScoreBoard;
  gc.RECT_StarBar = h.rectStarBar;
  gc.RECT_StarRealBar = h.rectStarRealBar;
  gc.longStarBarSprite = engine::Sprite("starbar_fill_long");
  gc.txtCounter = h.txtCounter;
  gc.txtScore = h.txtScore;
  gc.txtGem = h.txtGem;
  gc.txtWinScore = p.txtWinScore;
  gc.txtEndlessWinScore = p.txtEndlessWinScore;
  gc.txtWinHighScore = p.txtWinHighScore;
  gc.txtWinGems = p.txtWinGems;
  gc.txtWinNext = p.txtWinNext;
  gc.txtEndlessWinHighScore = p.txtEndlessWinHighScore;
  gc.txtLoseTitle = p.txtLoseTitle;
  gc.txtLoseHint = p.txtLoseHint;
  gc.txtLoseScore = p.txtLoseScore;
  gc.LoseOutOfShotsTitle = p.loseOutOfShotsTitle;
  gc.LoseRibbon = p.loseRibbon;
  gc.txtLoseRibbon = p.txtLoseRibbon;
  gc.txtLevelError = p.txtLevelError;
  gc.txtLevelLabels.emplace_back(h.txtLevel);
  gc.txtRemain = f.txtRemain;
  gc.ReadyGoText = h.readyGoText;
  gc.Starbar = h.starbar;
  gc.subTextRoot = f.subTextRoot;
  gc.subBubbleTextPrefab = effects::PenaltyTextPrefab();
  gc.FireworkPrefab = effects::FireworkPrefab();
}

void SetUpControls(GameSceneController& controls, const Scene& s) {
  controls.FadeObject = s.panels.fadeObject;
  controls.PauseMenu = s.panels.pauseMenu;
  controls.WinMenu = s.panels.winMenu;
  controls.EndlessWinMenu = s.panels.endlessWinMenu;
  controls.LoseMenu = s.panels.loseMenu;
  controls.LevelErrorMenu = s.panels.levelErrorMenu;
  controls.OptionMenu = s.panels.optionMenu;
  controls.PauseButton = s.hud.pauseButton;
}

void SetUpGuide(ArrowController& guide, GameplayController& gc, const Scene& s) {
  guide.lengthNormal = layout::kGuideDots;
  guide.DotObject = DotPrefab();
  guide.colorPack = bubbles::DotSprites();
  guide.gameplayController = &gc;
  // The bounce line hangs from the guide, so hiding the guide hides it too.
  engine::GameObject* extender = guide.gameObject()->engine().CreateObject("Extender", guide.gameObject());
  extender->SetActive(false);
  guide.extender = extender;
  guide.startPoint = s.field.loadedPosition;
  guide.LimitLevel = layout::kLongBounceFromLevel;
}

// The ghost in the landing cell and the glows over the bubbles that would burst, all hidden;
// made after the controller so that they follow its aim within the same frame.
void BuildLandingPreview(engine::GameObject& root, GameplayController& gc) {
  engine::GameObject* obj = root.engine().CreateObject("LandingPreview", &root);
  auto* preview = obj->AddComponent<LandingPreview>();
  preview->gameplay = &gc;
  engine::SpriteRenderer* ghost = world::SpriteChild(*obj, "Ghost", engine::Sprite("bubble_01"), {0, 0, 0},
                                                     {layout::kBubbleSize, layout::kBubbleSize}, order::kPreview);
  ghost->clipTopUi = layout::kFieldTopUi;
  ghost->gameObject()->SetActive(false);
  preview->ghost = ghost;
  for (int i = 0; i < layout::kPreviewGlows; ++i) {
    engine::SpriteRenderer* glow =
        world::SpriteChild(*obj, "Glow" + std::to_string(i), engine::Sprite("preview_glow"), {0, 0, 0},
                           {layout::kPreviewGlowSize, layout::kPreviewGlowSize}, order::kPreviewGlow);
    glow->clipTopUi = layout::kFieldTopUi;
    glow->gameObject()->SetActive(false);
    preview->glows.emplace_back(glow);
  }
}

void BuildSoundRegistry(engine::GameObject& obj) {
  obj.AddComponent<ObjectInitialize>()->baseManager = sound::MakeRegistry();
}

// The screen's controls, the game controller and the guide, built as one template so that
// their creation steps run only once every reference is in place: each finds the other then.
void BuildControllers(engine::GameObject& root, const Scene& s) {
  SetUpControls(*root.AddComponent<GameSceneController>(), s);
  engine::GameObject* play = root.engine().CreateObject("Gameplay", &root);
  auto* gc = play->AddComponent<GameplayController>();
  SetUpGameplay(*gc, s);
  // Hidden until the player aims.
  engine::GameObject* arrow = root.engine().CreateObject("ShootArrow", &root);
  arrow->SetActive(false);
  auto* guide = arrow->AddComponent<ArrowController>();
  SetUpGuide(*guide, *gc, s);
  gc->_shootArrow = guide;

  auto* keys = root.engine().CreateObject("DeviceAim", &root)->AddComponent<DeviceAimController>();
  keys->gameplay = gc;
  gc->deviceAim = keys;
  BuildLandingPreview(root, *gc);
}

void OpenPauseMenu() {
  if (auto* controls = engine::FindObjectOfType<GameSceneController>(true)) controls->PauseGame();
}

}  // namespace

void BuildGameScene(engine::Engine& e) {
  const bool endless = GlobalData::gameMode == GlobalData::ENDLESS_MODE;
  Scene s;

  // The player's sound setting holds from the first frame.
  GameAudioSetting::ApplySavedSetting();
  overlay::Ensure(e);

  // The sound registry first: the controller hands the music over as it is created.
  engine::Instantiate(engine::Prefab{"SoundRegistry", BuildSoundRegistry}, {}, {});

  playfield::BuildCamera(e, s.field);
  engine::GameObject* world = e.CreateObject("World");
  playfield::BuildField(*world, s.field);
  s.characters = characters::Build(*world);

  engine::GameObject* hudCanvas = Canvas(e, "HudCanvas", 0);
  hud::Build(*hudCanvas, endless, OpenPauseMenu, s.hud);
  engine::GameObject* dialogCanvas = Canvas(e, "DialogCanvas", 10);
  engine::GameObject* coverCanvas = Canvas(e, "CoverCanvas", 100);
  panels::Build(*dialogCanvas, *coverCanvas, s.panels);
  // In play the keys aim; the ring comes up with a dialog.
  ui::FocusRing(e, true);

  // Face tokens fly to the counter; the counter is not shown in endless mode, so there the
  // freed squirrels only drop to the ground line.
  auto* counter = s.field.counterAnchor->AddComponent<SquirrelCounterController>();
  if (!endless) counter->facePrefab = effects::FaceTokenPrefab({0, 0, 0});
  counter->littleSquirrelPrefab = effects::LittleSquirrelPrefab();

  // The controllers last.
  engine::Instantiate(engine::Prefab{"GameController", [&s](engine::GameObject& root) { BuildControllers(root, s); }},
                      {}, {});
  if (auto* gc = GameplayController::Find()) {
    fieldtop::Build(*hudCanvas, *gc);
    effects::BuildBurstPoints(*world, *gc);
    // The bubble cards over the dialogs' canvas; the intro reads the level before the
    // controller's first step, so the opening can wait for them.
    BubbleCards* bubbleCards = cards::Build(*dialogCanvas);
    engine::Instantiate(engine::Prefab{"BubbleIntro",
                                       [gc, bubbleCards](engine::GameObject& obj) {
                                         auto* intro = obj.AddComponent<BubbleIntro>();
                                         intro->gameplay = gc;
                                         intro->cards = bubbleCards;
                                       }},
                        {}, {});
  }

  if (endless) {
    // Made after the controller has made its board, so that each frame the warning reads the
    // board's state of that frame. It draws over the play field and the HUD, under the dialogs.
    engine::GameObject* warningCanvas = Canvas(e, "WarningCanvas", 5);
    endless::Build(*warningCanvas, *s.hud.rectStarRealBar->gameObject(), *s.field.splitBar);
  }
}

}  // namespace content
