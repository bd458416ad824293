// SPDX-License-Identifier: MIT
// The controller's creation step, per-frame step, opening and queue. Aiming and flight are in
// GameplayControllerAim.cpp, the board's reports in GameplayControllerScore.cpp; the score's
// rules are ScoreModel's and the head-up display HudPresenter's.
#include "gameplay/GameplayController.h"

#include <algorithm>
#include <string>

#include "audio/AudioHelper.h"
#include "audio/BaseManager.h"
#include "audio/MusicHandover.h"
#include "board/Bubble.h"
#include "board/IBubbleBoard.h"
#include "data/BubbleIds.h"
#include "data/GlobalData.h"
#include "data/MapData.h"
#include "data/SavedRecords.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/UIText.h"
#include "gameplay/ArrowController.h"
#include "gameplay/DeviceAimController.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/HudPresenter.h"
#include "gameplay/LittleSquirrelController.h"
#include "menus/MapVisit.h"
#include "menus/MovingQueue.h"
#include "services/SdkManager.h"

namespace {

// The view pan lasts this long per row of the level.
constexpr float kPanSecondsPerRow = 0.15f;
// After a skip, the rest of the pan runs this many times faster.
constexpr float kSkippedPanSpeedUp = 2.5f;

const engine::Vec3 kQueueHopArc{0, 2.5f, 0};
constexpr float kQueueHopTime = 0.3f;
constexpr float kQueueRiseTime = 0.2f;

void ShowObject(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

// Runs the music fades of the creation step. They live on the screen like the controller, but
// apart from its own sequences: skipping the opening stops those, and a menu music cut off
// half-way through its fade-out would play on under the game music.
class MusicFades : public engine::Component {};

template <class Table, class Key, class Value>
bool Lookup(const Table& table, Key key, Value& out) {
  auto it = table.find(key);
  if (it == table.end()) return false;
  out = it->second;
  return true;
}

}  // namespace

GameplayController::GameplayController() {
  scoring.rewards = &GlobalData::PointReward;
  engine::LiveList<GameplayController>::Add(this);
}

GameplayController::~GameplayController() { engine::LiveList<GameplayController>::Remove(this); }

GameplayController* GameplayController::Find() {
  // A lone controller in the current engine's tree is what the walk would find (inactive
  // objects count). Two at once, or one leaving, take the walk to settle which one is first.
  const std::vector<GameplayController*>& live = engine::LiveList<GameplayController>::All();
  engine::Engine* current = engine::Engine::Current();
  if (live.size() == 1) {
    GameplayController* gc = live.front();
    if (gc->gameObject() && &gc->gameObject()->engine() == current && !gc->isDestroying()) return gc;
  }
  if (live.empty()) return nullptr;
  return engine::FindObjectOfType<GameplayController>(true);
}

// ---------------------------------------------------------------- creation step

void GameplayController::Awake() {
  if (SdkManager* sdk = SdkManager::instance()) sdk->Start_Sdk();
  gameSceneController = engine::FindObjectOfType<GameSceneController>(true);

  // Music handover: the menu music fades out, the game music fades in unless it already plays.
  MusicHandover::ToGameMusic(*gameObject()->AddComponent<MusicFades>());

  GlobalData::LoadLevelData();
  const int level = GlobalData::GetCurrentLevel();

  if (GlobalData::gameMode == GlobalData::PUZZLE_MODE) {
    SetUpPuzzle(level);
  } else {
    SetUpEndless();
  }

  HudPresenter::ShowLevel(parts.hud, level);
  UpdateHUD();

  gameStarted = false;
  gameEnded = false;
  allLoadingDone = false;
  if (_bubbleBoard) {
    _bubbleBoard->InitBubbleBoard();
  } else {
    engine::Debug::LogError("GameplayController: the board template carries no board; nothing can be played");
  }
  CreateBubbleBullet(0);

  _usingArrow = false;
  if (parts._shootArrow) {
    parts._shootArrow->CreateDots();
    parts._shootArrow->UpdateArrow();
  }
}

void GameplayController::SetUpPuzzle(int level) {
  CreateBoard(parts.ModePuzzlePrefab);

  if (!Lookup(GlobalData::LevelRequire, level, scoring.RequiredSquirrel))
    engine::Debug::LogWarning("GameplayController: no squirrel count for level " + std::to_string(level));
  std::array<int, 4> stars{};
  if (Lookup(GlobalData::StarTarget, level, stars)) {
    scoring.RemainBubbleShoot = GlobalData::LevelShots(level);
    shotsAllowed = scoring.RemainBubbleShoot;
    scoring.StarTargets = {stars[1], stars[2], stars[3]};
  } else {
    engine::Debug::LogWarning("GameplayController: no shot count or star scores for level " + std::to_string(level));
  }

  HudPresenter::PlaceStarMarkers(parts.hud, scoring);

  MapVisit::Forget(gameObject()->engine());
  ShowObject(CharacterObject(SavedRecords::SelectedCharacter()), true);
}

void GameplayController::SetUpEndless() {
  LittleSquirrelController::publicList.clear();
  ShowObject(engine::FindObject("gemText"), false);
  CreateBoard(parts.ModeEndlessPrefab);
  ShowObject(CharacterObject(SavedRecords::SelectedCharacter()), true);
  scoring.RequiredSquirrel = -1;
  scoring.RemainBubbleShoot = -1;

  HudPresenter::LayOutEndless(parts.hud);

  scoring.EndlessLastScore = 0;
  scoring.EndlessTargetScore = GlobalData::ENDLESS_TARGET_EACHLEVEL;
}

void GameplayController::CreateBoard(const engine::Prefab& boardPrefab) {
  _bubbleBoard = nullptr;
  if (!boardPrefab) return;
  engine::GameObject* board = engine::Instantiate(boardPrefab);
  _bubbleBoard = board->GetComponent<IBubbleBoard>();
}

// ---------------------------------------------------------------- per-frame step

void GameplayController::Update() {
  // The wallet as its owner holds it; no number at all while the saved one cannot be read.
  HudPresenter::ShowWallet(parts.hud, SavedRecords::WalletKnown(), SavedRecords::Wallet());

  if (!gameStarted || gameEnded || gamePaused) {
    if (!allLoadingDone) {
      if (!levelBroken_ && !openingHeld && _bubbleBoard && _bubbleBoard->isDoneLoading()) {
        if (BoardIsPlayable()) StartSequence(StartTheGamePhase1());
        else ReportBrokenLevel();
      }
    } else if (!startGamePhase1Ended && OpeningSkipPressed()) {
      startGamePhase1Ended = true;
      StopAllSequences();
      StartSequence(StartTheGamePhase2());
    }
  } else {
    if (!_waitingBubble) CreateBubbleBullet(0);
    if (!_loadedBubble && _waitingBubble && !_waitingBubble->isMoving) LoadBubbleBullet();
    UpdateFlyingBubbles();
    if (needUpdateBullet) UpdateBulletBubbles();
    UpdateTouchInput();
    if (parts.deviceAim) parts.deviceAim->UpdateAim();
    UpdateArrow();
  }

  if (!KillList.empty() || !DropList.empty()) ExecuteBubbleLists();
  UpdateHUD();

  if (victoryRunning_ && !victoryHurried_ && AnyPress()) {
    victoryHurried_ = true;
    engine::Engine::Current()->SetFramesPerStep(kHurrySpeed);
  }

  if (gameStarted && !gameEnded && engine::Engine::Current()->input().BackKeyDown() && gameSceneController)
    gameSceneController->PauseGame();
}

void GameplayController::OnDestroy() { EndHurry(); }

bool GameplayController::BoardIsPlayable() const {
  if (GlobalData::gameMode != GlobalData::PUZZLE_MODE) return true;  // endless rows are made, not read
  std::vector<engine::Ref<Bubble>>* board = _bubbleBoard ? _bubbleBoard->getBubbleList() : nullptr;
  return board && std::any_of(board->begin(), board->end(),
                              [](const engine::Ref<Bubble>& b) { return b && BubbleIds::IsColour(b->ID); });
}

void GameplayController::ReportBrokenLevel() {
  levelBroken_ = true;
  gameEnded = true;
  const int level = GlobalData::GetCurrentLevel();
  engine::Debug::LogError("GameplayController: level " + std::to_string(level) +
                          " cannot be played: " + MapData::LevelResourceName(level) +
                          " is missing or holds no colour bubble; nothing is paid, saved or unlocked");
  if (gameSceneController) {
    gameSceneController->SetPauseButtonInteractable(false);
    if (gameSceneController->LevelErrorMenu) gameSceneController->LevelErrorMenu->SetActive(true);
  }
  if (parts.panels.txtLevelError)
    parts.panels.txtLevelError->text = "Level " + std::to_string(level) + " could not be loaded.";
}

void GameplayController::EndHurry() {
  if (!victoryHurried_) return;
  victoryHurried_ = false;
  if (engine::Engine* e = engine::Engine::Current()) e->SetFramesPerStep(1);
}

bool GameplayController::AnyPress() {
  const engine::Input& input = engine::Engine::Current()->input();
  if (input.GetMouseButtonDown()) return true;
  // Any key the game reads, but the window's own (full screen, the frame-rate read-out), the
  // mute key and the Shift modifier; any button of a pad.
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
    const auto key = static_cast<engine::Key>(k);
    if (key == engine::Key::F3 || key == engine::Key::F11 || key == engine::Key::M || key == engine::Key::Shift)
      continue;
    if (input.GetKeyDown(key)) return true;
  }
  for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b)
    if (input.GetPadButtonDown(static_cast<engine::PadButton>(b))) return true;
  for (int i = 0; i < input.touchCount(); ++i)
    if (input.GetTouch(i).phase == engine::TouchPhase::Began) return true;
  return false;
}

bool GameplayController::OpeningSkipPressed() const {
  const engine::Input& input = engine::Engine::Current()->input();
  if (input.GetMouseButtonDown() && IsInside(ScreenToWorld(input.mousePosition()), parts.touchableArea.get()))
    return true;
  // The keys and the pad's button that fire also skip.
  if (input.GetKeyDown(engine::Key::Space) || input.GetKeyDown(engine::Key::Enter) ||
      input.GetPadButtonDown(engine::PadButton::A))
    return true;
  // Only the first touch that began in this frame counts.
  for (int i = 0; i < input.touchCount(); ++i) {
    const engine::Touch& touch = input.GetTouch(i);
    if (touch.phase != engine::TouchPhase::Began) continue;
    return IsInside(ScreenToWorld(touch.position), parts.touchableArea.get());
  }
  return false;
}

// ---------------------------------------------------------------- opening

MovingQueue* GameplayController::ViewTween() const {
  engine::Camera* view = engine::Camera::main();
  if (!view) return nullptr;
  auto* tween = view->gameObject()->GetComponent<MovingQueue>();
  // The screen's content normally puts the mover on the view; a bare view still pans.
  if (!tween) tween = view->gameObject()->AddComponent<MovingQueue>();
  return tween;
}

engine::Task GameplayController::StartTheGamePhase1() {
  allLoadingDone = true;
  co_await engine::Wait(0.5f);

  const MapData* layout = _bubbleBoard ? _bubbleBoard->getMapData() : nullptr;
  camMoveTime = static_cast<float>(layout ? layout->MapSizeY : 0) * kPanSecondsPerRow;
  if (MovingQueue* tween = ViewTween()) {
    const engine::Vec3 at = tween->gameObject()->position();
    tween->moveTo({at.x, 0, at.z}, camMoveTime, {0, 0, 0});
  }
  co_await engine::Wait(camMoveTime);

  startGamePhase1Ended = true;
  StartSequence(StartTheGamePhase2());
}

engine::Task GameplayController::StartTheGamePhase2() {
  float rest = 0;
  if (MovingQueue* tween = ViewTween()) {
    tween->Stop();
    rest = std::max(0.f, (camMoveTime - tween->TimeMoved) / kSkippedPanSpeedUp);
    const engine::Vec3 at = tween->gameObject()->position();
    tween->moveTo({at.x, 0, at.z}, rest, {0, 0, 0});
  }
  co_await engine::Wait(rest);

  if (parts.ReadyGoText) {
    if (auto* anim = parts.ReadyGoText->GetComponentInChildren<engine::Animator>(true)) {
      anim->SetEnabled(true);
      anim->Play("ReadyGoAppear");
    }
  }
  if (BaseManager* sounds = BaseManager::GetInstance()) AudioHelper::CreatePlayAudioObject(sounds->sfxReadyGo, 1.f);
  co_await engine::Wait(0.5f);

  gameStarted = true;
  // A board that was ready before the screen's creation step ended has already given the
  // queue its waiting bubble; a second one would be lost on the stump under the first.
  if (!_waitingBubble) CreateBubbleBullet(0);
}

// ---------------------------------------------------------------- queue

void GameplayController::CreateBubbleBullet(int id) {
  if (scoring.RemainBubbleShoot == 0) return;
  const int boardColour = _bubbleBoard ? _bubbleBoard->GetRandomColor() : -1;
  const int colour = id != 0 ? id : boardColour;
  // No colour bubble on the board (a board that answers 0 has none either).
  if (colour <= 0) {
    _waitingBubble = nullptr;
    return;
  }
  if (!parts.BubblePrefab || !parts.WaitingPosition) {
    engine::Debug::LogError("GameplayController: no bubble template or waiting position; the queue stays empty");
    _waitingBubble = nullptr;
    return;
  }
  const engine::Vec3 place = parts.WaitingPosition->position();
  engine::GameObject* obj =
      engine::Instantiate(parts.BubblePrefab, place + engine::Vec3{0, -1, 0}, parts.WaitingPosition->eulerAngles());
  Bubble* bubble = obj->GetComponent<Bubble>();
  if (!bubble) {
    engine::Debug::LogError("GameplayController: the bubble template carries no Bubble");
    engine::Destroy(obj);
    _waitingBubble = nullptr;
    return;
  }
  _waitingBubble = bubble;
  bubble->SetBubbleColor(colour, false);
  obj->tag = "flyingbubble";
  bubble->isMoving = true;
  bubble->moveTo(place, kQueueRiseTime, {0, 0, 0});
  scoring.RemainBubbleShoot -= 1;
}

void GameplayController::LoadBubbleBullet() {
  if (!_waitingBubble) return;
  _loadedBubble = _waitingBubble;
  if (parts.LoadedPosition) _loadedBubble->moveTo(parts.LoadedPosition->position(), kQueueHopTime, kQueueHopArc);
  _waitingBubble = nullptr;
  CreateBubbleBullet(0);
  if (parts._shootArrow && _loadedBubble) parts._shootArrow->UpdateDotColor(_loadedBubble->ID);
}

void GameplayController::SwapBubbles() {
  if (!_waitingBubble || !_loadedBubble || _waitingBubble->isMoving || _loadedBubble->isMoving) return;
  std::swap(_loadedBubble, _waitingBubble);
  if (parts.WaitingPosition) _waitingBubble->moveTo(parts.WaitingPosition->position(), kQueueHopTime, kQueueHopArc);
  if (parts.LoadedPosition) _loadedBubble->moveTo(parts.LoadedPosition->position(), kQueueHopTime, kQueueHopArc);
  if (BaseManager* sounds = BaseManager::GetInstance()) AudioHelper::CreatePlayAudioObject(sounds->sfxSwap, 1.f);
  if (parts._shootArrow) parts._shootArrow->UpdateDotColor(_loadedBubble->ID);
}

void GameplayController::UpdateBulletBubbles() {
  std::vector<engine::Ref<Bubble>>* board = _bubbleBoard ? _bubbleBoard->getBubbleList() : nullptr;
  const bool anyOnBoard =
      board && std::any_of(board->begin(), board->end(), [](const engine::Ref<Bubble>& b) { return b != nullptr; });
  if (!anyOnBoard) return;

  auto recolourIfGone = [&](Bubble* queued) {
    if (!queued || queued->ID == BubbleIds::kWild || queued->ID == BubbleIds::kBomb) return;
    const bool stillThere = std::any_of(board->begin(), board->end(),
                                        [&](const engine::Ref<Bubble>& b) { return b && b->ID == queued->ID; });
    if (stillThere) return;
    // A board of iron or other kinds alone offers no colour: the bubble keeps its own.
    const int colour = _bubbleBoard->GetRandomColor();
    if (colour >= 1) queued->SetBubbleColor(colour, false);
  };
  recolourIfGone(_waitingBubble.get());
  recolourIfGone(_loadedBubble.get());
  needUpdateBullet = false;
  if (_loadedBubble && parts._shootArrow) parts._shootArrow->UpdateDotColor(_loadedBubble->ID);
}

// ---------------------------------------------------------------- display

void GameplayController::UpdateHUD() { HudPresenter::Show(parts.hud, scoring, GlobalData::gameMode, ShotsLeft()); }

// ---------------------------------------------------------------- characters

engine::GameObject* GameplayController::CharacterObject(int select) const {
  if (select < 0 || select >= static_cast<int>(parts.characters.size())) return nullptr;
  return parts.characters[static_cast<size_t>(select)].get();
}

engine::Animator* GameplayController::CharacterAnimator(int select) {
  if (select < 0 || select >= static_cast<int>(characterAnimators_.size())) return nullptr;
  auto& slot = characterAnimators_[static_cast<size_t>(select)];
  if (!slot) {
    if (engine::GameObject* obj = CharacterObject(select)) slot = obj->GetComponentInChildren<engine::Animator>(true);
  }
  return slot.get();
}

void GameplayController::PlayCharacterState(const std::string& state) {
  if (engine::Animator* anim = CharacterAnimator(SavedRecords::SelectedCharacter())) {
    anim->SetEnabled(true);
    anim->Play(state);
  }
}

// ---------------------------------------------------------------- helpers

engine::Vec3 GameplayController::ScreenToWorld(engine::Vec2 pixel) {
  engine::Camera* view = engine::Camera::main();
  if (!view) return {pixel.x, pixel.y, 0};
  return view->ScreenToWorldPoint(pixel);
}

bool GameplayController::IsInside(engine::Vec3 p, const engine::GameObject* area) {
  if (!area) return false;
  // Only colliders on the area's own layer answer, so a falling bubble's body passing over
  // the area does not swallow the touch.
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint(p.xy(), 1 << area->layer);
  return hit && hit->gameObject() == area;
}
