#include "tests/gameplay/GameScreenFixture.h"

#include <cstdio>

#include "audio/BaseManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Storage.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/LittleSquirrelController.h"
#include "gameplay/SquirrelCounterController.h"
#include "gameplay/SquirrelFaceController.h"
#include "menus/MovingQueue.h"
#include "tests/board/BoardFixture.h"
#include "tests/support/ClassState.h"
#include "tests/support/RuleTables.h"
#include "tests/support/TempDir.h"

namespace gameplaytest {

namespace {

std::shared_ptr<const engine::AnimationClip> Clip(const std::string& name, float length, bool loop = false) {
  auto clip = std::make_shared<engine::AnimationClip>(name, length, loop);
  clip->Scale("", {{0, 1}, {length, 1}});
  return clip;
}

engine::Animator* AddAnimator(engine::GameObject& o, const std::vector<std::pair<std::string, float>>& states) {
  auto* anim = o.AddComponent<engine::Animator>();
  for (const auto& [name, length] : states) anim->AddState(name, Clip(name, length));
  return anim;
}

engine::GameObject* Child(engine::GameObject& parent, const std::string& name, engine::Vec3 local = {}) {
  engine::GameObject* obj = parent.engine().CreateObject(name, &parent);
  obj->localPosition = local;
  return obj;
}

template <class T>
T* ChildWith(engine::GameObject& parent, const std::string& name) {
  return Child(parent, name)->AddComponent<T>();
}

engine::Prefab DotTemplate() {
  engine::Prefab p;
  p.name = "Dot";
  p.build = [](engine::GameObject& o) { o.AddComponent<engine::SpriteRenderer>()->size = {0.12f, 0.12f}; };
  return p;
}

engine::Prefab FaceTemplate() {
  engine::Prefab p;
  p.name = "SquirrelFace";
  p.build = [](engine::GameObject& o) {
    o.SetActive(false);  // the token ships inactive; activation starts its flight
    o.AddComponent<engine::SpriteRenderer>();
    AddAnimator(o, {{"End", 0.5f}});
    o.AddComponent<SquirrelFaceController>()->targetPosition = {0.4f, 0, 0};
  };
  return p;
}

}  // namespace

engine::Prefab FigureTemplate() {
  engine::Prefab p;
  p.name = "LittleSquirrel";
  p.position = {0, 0, -1};
  p.build = [](engine::GameObject& o) {
    o.AddComponent<engine::SpriteRenderer>();
    AddAnimator(o, {{"Dropping", 0.5f}, {"Landing", 0.5f}, {"FadeoutAndDie", 0.5f}});
    o.AddComponent<LittleSquirrelController>();
  };
  return p;
}

namespace {

std::shared_ptr<engine::AudioClip> TestClip(const std::string& name, float length) {
  return std::make_shared<engine::AudioClip>(name, length, false);
}

}  // namespace

void GameScreenTest::SetUp() {
  previousRoot_ = engine::Resources::Root();
  engine::Resources::SetRoot(resources_.path());
  testing_support::ForgetClassWideState();
  WriteRules();
  engine_ = std::make_unique<testing_support::TestEngine>(11);

  auto sounds = std::make_shared<BaseManager>();
  sounds->sfxSwap = TestClip("sfxSwap", 0.2f);
  sounds->sfxThrow = TestClip("sfxThrow", 0.2f);
  sounds->sfxTouched = TestClip("sfxTouched", 0.2f);
  sounds->sfxReadyGo = TestClip("sfxReadyGo", 0.6f);
  sounds->sfxVictory = TestClip("sfxVictory", 1.f);
  sounds->sfxFailed = TestClip("sfxFailed", 1.f);
  sounds->gameMusic = std::make_shared<engine::AudioClip>("gameMusic", 8.f, true);
  sounds->menuMusic = std::make_shared<engine::AudioClip>("menuMusic", 8.f, true);
  auto fade = std::make_shared<engine::AnimationClip>("MusicFade", 1.f);
  fade->Volume("", {{0, 0}, {1, 1}});
  sounds->fadeClip = fade;
  BaseManager::Register(sounds);
}

void GameScreenTest::TearDown() {
  engine_.reset();
  testing_support::ForgetClassWideState();
  engine::Resources::SetRoot(previousRoot_);
}

void GameScreenTest::WriteRules() {
  testing_support::WriteRuleTables(
      resources_.path(), 50, [&](int) { return testing_support::LevelRuleRow{requiredSquirrels, shots, starScores}; },
      {ComboReward, FallReward});
  GlobalData::ResetForTests();
}

void GameScreenTest::WriteLevel(int level, bool startWithLeft, const std::vector<std::string>& rows) {
  testing_support::WriteFile(resources_.File("MapData/config_level_data_" + std::to_string(level) + ".txt"),
                             boardtest::LevelText(startWithLeft, rows));
}

void GameScreenTest::WriteTallLevel(int level, int rows) {
  std::vector<std::string> text;
  for (int k = 0; k < rows; ++k) text.push_back(k % 2 == 0 ? ". 1 1 2 2 1 1 2 2 1 1" : "2 2 1 1 2 2 1 1 2 2");
  WriteLevel(level, true, text);
}

void GameScreenTest::OpenScreen(int level, GlobalData::GameMode mode,
                                const std::function<void(GameplayController&)>& tweak) {
  GlobalData::gameMode = mode;
  GlobalData::SetCurrentLevel(level);
  engine::Engine& e = engine_->get();

  camera = e.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->localPosition = {0, 0, -10};
  camera->AddComponent<engine::Camera>();
  camera->AddComponent<MovingQueue>();

  engine::Prefab layout;
  layout.name = "GameScreen";
  layout.build = [tweak](engine::GameObject& o) {
    engine::Engine& eng = o.engine();
    auto* c = o.AddComponent<GameplayController>();
    c->BubblePrefab = boardtest::BubbleTemplate();
    c->ModePuzzlePrefab = boardtest::BoardTemplate();

    engine::GameObject* loaded = Child(o, "LoadedPosition", kLoaded);
    engine::GameObject* waiting = Child(o, "WaitingPosition", kWaiting);
    c->LoadedPosition = loaded;
    c->WaitingPosition = waiting;

    engine::GameObject* aim = Child(o, "TouchableArea", {0, (kAreaBottom + kAreaTop) / 2, 0});
    aim->layer = kAreaLayer;
    auto* aimBox = aim->AddComponent<engine::BoxCollider2D>();
    aimBox->size = {5.625f, kAreaTop - kAreaBottom};
    aimBox->isTrigger = true;
    c->touchableArea = aim;
    engine::GameObject* swap = Child(o, "SwapArea", kWaiting);
    swap->layer = kAreaLayer;
    auto* swapCircle = swap->AddComponent<engine::CircleCollider2D>();
    swapCircle->radius = 0.4f;
    swapCircle->isTrigger = true;
    c->swapBubbleArea = swap;

    engine::GameObject* guide = Child(o, "ShootArrow");
    guide->SetActive(false);
    engine::GameObject* extender = Child(*guide, "Extender");  // hides with the guide
    auto* arrowCtl = guide->AddComponent<ArrowController>();
    arrowCtl->lengthNormal = kDotsOnMainLine;
    arrowCtl->DotObject = DotTemplate();
    for (int k = 1; k <= 10; ++k) {
      char name[16];
      std::snprintf(name, sizeof name, "dot_%02d", k);
      arrowCtl->colorPack.emplace_back(name);
    }
    arrowCtl->gameplayController = c;
    arrowCtl->extender = extender;
    arrowCtl->startPoint = loaded;
    arrowCtl->LimitLevel = kLimitLevel;
    c->_shootArrow = arrowCtl;

    engine::GameObject* readyGo = Child(o, "ReadyGoText");
    AddAnimator(*readyGo, {{"ReadyGoAppear", 1.f}});
    c->ReadyGoText = readyGo;

    const char* animals[] = {"PlayerSquirrel", "playerpig", "PlayerCow", "PlayerChick", "PlayerDuck",
                             "PlayerFox", "PlayerGoat", "PlayerHorse", "PlayerJack", "PlayerSheep"};
    engine::Ref<engine::GameObject>* slots[] = {&c->PlayerSquirrel, &c->playerpig, &c->PlayerCow, &c->PlayerChick,
                                                &c->PlayerDuck, &c->PlayerFox, &c->PlayerGoat, &c->PlayerHorse,
                                                &c->PlayerJack, &c->PlayerSheep};
    for (int i = 0; i < 10; ++i) {
      engine::GameObject* animal = Child(o, animals[i], {1.3f, -3.9f, 0});
      animal->SetActive(false);
      AddAnimator(*animal, {{"Idle", 1.f}, {"Player-Throw", 0.4f}, {"Victory", 1.f}});
      *slots[i] = animal;
    }

    c->txtScore = ChildWith<engine::UIText>(o, "Score");
    c->txtCounter = ChildWith<engine::UIText>(o, "Counter");
    c->txtGem = ChildWith<engine::UIText>(o, "gemText");
    c->txtLevelLabels = {ChildWith<engine::UIText>(o, "LevelLabel"), ChildWith<engine::UIText>(o, "PauseLevelLabel")};
    c->txtRemain = ChildWith<engine::TextMesh>(o, "Remain");
    c->Starbar = ChildWith<engine::UIImage>(o, "StarBarFill");
    for (int i = 0; i < 3; ++i) c->StarTargetFlags[static_cast<size_t>(i)] = ChildWith<engine::UIRect>(o, "StarFlag")->gameObject();
    c->RECT_ScoreBoard = ChildWith<engine::UIRect>(o, "ScoreBoard");
    c->RECT_StarBar = ChildWith<engine::UIRect>(o, "StarBar");
    engine::GameObject* realBar = Child(o, "StarRealBar");
    c->RECT_StarRealBar = realBar->AddComponent<engine::UIRect>();
    realBar->AddComponent<engine::UIImage>();
    c->longStarBarSprite = engine::Sprite("starbar_fill_long");
    c->BubbleRemainBoard = Child(o, "BubbleRemainBoard");
    c->HUDBGEndless = Child(o, "HUDBGEndless");
    c->HUDBGEndless->SetActive(false);
    c->SplitBar = Child(o, "SplitBar");
    c->SplitBar->SetActive(false);

    engine::GameObject* counter = Child(o, "SquirrelCounter", {2.f, 4.5f, 0});
    auto* spawner = counter->AddComponent<SquirrelCounterController>();
    spawner->facePrefab = FaceTemplate();
    spawner->littleSquirrelPrefab = FigureTemplate();
    c->SquirrelCounter = counter;

    c->subTextRoot = Child(o, "SubTextRoot", {0, -2.5f, 0});
    engine::Prefab penalty;
    penalty.name = "PenaltyText";
    penalty.position = {0, 0.3f, 0};
    penalty.build = [](engine::GameObject& p) { p.AddComponent<engine::TextMesh>()->text = "-1"; };
    c->subBubbleTextPrefab = penalty;

    engine::GameObject* controls = Child(o, "SceneControls");
    auto* scene = controls->AddComponent<GameSceneController>();
    scene->PauseMenu = Child(o, "PauseMenu");
    scene->PauseMenu->SetActive(false);

    (void)eng;
    if (tweak) tweak(*c);
  };
  screen = e.Instantiate(layout, {0, 0, 0}, {0, 0, 0});
  controller = screen->GetComponent<GameplayController>();
  ASSERT_NE(controller, nullptr);
  board = dynamic_cast<BubbleBoard*>(controller->_bubbleBoard.get());
  arrow = controller->_shootArrow.get();
}

void GameScreenTest::RunOpening(int maxFrames) {
  for (int i = 0; i < maxFrames && !controller->gameStarted; ++i) Step();
  ASSERT_TRUE(controller->gameStarted) << "the opening did not end";
}

void GameScreenTest::StartPlay() {
  Step();  // the board creates its layout
  controller->allLoadingDone = true;
  controller->startGamePhase1Ended = true;
  controller->gameStarted = true;
}

void GameScreenTest::WaitForLoadedBubble(int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (controller->_loadedBubble && !controller->_loadedBubble->isMoving && controller->_waitingBubble &&
        !controller->_waitingBubble->isMoving)
      return;
    Step();
  }
  FAIL() << "no loaded bubble came to rest";
}

namespace {
engine::Vec2 Pixel(engine::Vec3 world) { return engine::Camera::main()->WorldToScreenPoint(world); }
}  // namespace

void GameScreenTest::PointerDown(engine::Vec3 world) { engine_->get().input().QueuePointerDown(Pixel(world)); }
void GameScreenTest::PointerMove(engine::Vec3 world) { engine_->get().input().QueuePointerMove(Pixel(world)); }
void GameScreenTest::PointerUp(engine::Vec3 world) { engine_->get().input().QueuePointerUp(Pixel(world)); }
void GameScreenTest::BackKey() { engine_->get().input().QueueKey(engine::Key::Back); }

Bubble* GameScreenTest::MakeBubble(int id, engine::Vec3 world) {
  engine::GameObject* obj = engine_->get().Instantiate(boardtest::BubbleTemplate(), world, {0, 0, 0});
  auto* b = obj->GetComponent<Bubble>();
  b->SetBubbleColor(id, false);
  GameplayController* c = controller;
  b->MotionDelegate([c](engine::Vec3 p, Bubble* bubble) { return c->onBubbleMove(p, bubble); });
  return b;
}

std::vector<engine::PlayRecord> GameScreenTest::Plays(const std::string& clip) const {
  std::vector<engine::PlayRecord> out;
  if (const auto* records = engine_->get().audio().device().Records())
    for (const auto& r : *records)
      if (r.clip == clip) out.push_back(r);
  return out;
}

}  // namespace gameplaytest
