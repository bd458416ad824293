// SPDX-License-Identifier: MIT
// The end of a game: the victory of a puzzle level (bonus bubbles for the shots left, stars,
// gems, saved records, the win panel), the victory of an endless stage, the defeat, and the
// fireworks.
#include <algorithm>
#include <cctype>

#include "audio/AudioHelper.h"
#include "audio/BaseManager.h"
#include "board/Bubble.h"
#include "board/IBubbleBoard.h"
#include "board/endless/BubbleBoardEndless.h"
#include "data/BubbleIds.h"
#include "data/GlobalData.h"
#include "data/SavedRecords.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/UIText.h"
#include "gameplay/DefeatLine.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "menus/LeaderboardPanel.h"
#include "menus/LevelSelectController.h"
#include "menus/MapVisit.h"
#include "services/SdkManager.h"

namespace {

// Plays out what follows a win or a loss. AnnounceVictory and AnnounceDefeated set the result
// flags at once, then start sequences that spread the rest over time with waits. The puzzle
// victory launches its bonus bubbles before it reads CurrentScore for the records, while the
// endless victory records first and again if the score has grown by the end of the celebration.
// ContinuePlayEndless clears the end flags for the next stage, which also stops the fireworks
// loop.
void PlaySfx(const std::shared_ptr<engine::AudioClip>& clip) { AudioHelper::CreatePlayAudioObject(clip, 1.f); }

void SetLabel(const engine::Ref<engine::UIText>& label, int value) {
  if (label) label->text = std::to_string(value);
}

}  // namespace

void GameplayController::AnnounceVictory() {
  if (levelBroken_) return;  // a level that never started has nothing to win
  gameResult = 1;
  if (gameSceneController) gameSceneController->SetPauseButtonInteractable(false);
  if (GlobalData::gameMode == GlobalData::ENDLESS_MODE) {
    gameEnded = true;
    // Only the endless victory raises gamePaused as well; ContinuePlayEndless lowers it again.
    gamePaused = true;
    StartSequence(StartEndlessVictorySequence());
  } else {
    gameEnded = true;
    StartSequence(StartVictorySequence());
  }
  // Needs gameEnded already set, since the loop tests it after the delay. In endless mode ten
  // launches 0.1 s apart and a 2 s wait bring up the panel at about 3 s, so the fireworks start
  // just after it.
  StartSequence(SpitFirework(3.1f, 0));
}

void GameplayController::AnnounceDefeated() {
  gameResult = 2;
  gameEnded = true;
  if (SdkManager* sdk = SdkManager::instance()) sdk->ShowInterstitial();
  if (gameSceneController) gameSceneController->SetPauseButtonInteractable(false);
  StartSequence(StartDefeatSequence());
}

engine::Task GameplayController::StartVictorySequence() {
  const int level = GlobalData::GetCurrentLevel();
  victoryRunning_ = true;
  // 1. Take back what was not fired.
  if (IBubbleBoard* board = _bubbleBoard.get()) scoring.RemainBubbleShoot += board->RecallFlight();
  if (_loadedBubble) {
    _loadedBubble->gameObject()->SetActive(false);
    _loadedBubble = nullptr;
    ++scoring.RemainBubbleShoot;
  }
  if (_waitingBubble) {
    _waitingBubble->gameObject()->SetActive(false);
    _waitingBubble = nullptr;
    ++scoring.RemainBubbleShoot;
  }
  if (scoring.needUpdateHUD) {
    UpdateHUD();
    scoring.needUpdateHUD = false;
  }

  // The win is recorded now, with the score the celebration will reach: a run that ends
  // during it (a kill, the close button) keeps the whole win.
  recordedScore_ = FinalScore(scoring.RemainBubbleShoot);
  const SavedRecords::PuzzleVictory won = SavedRecords::RecordPuzzleVictory(level, recordedScore_, scoring.StarTargets);
  if (won.unlockedLevel > 0) MapVisit::Give(gameObject()->engine()).NewUnlockedLevel = won.unlockedLevel;
  co_await engine::Wait(3.f);

  // 2-3. Every shot left flies up as a bonus bubble.
  const int pointEachBubble = scoring.ShotBonus(scoring.RemainBubbleShoot);
  while (scoring.RemainBubbleShoot > 0) {
    if (parts.WaitingPosition) {
      engine::GameObject* obj = engine::Instantiate(parts.BubblePrefab, parts.WaitingPosition->position(),
                                                    parts.WaitingPosition->eulerAngles(), nullptr);
      if (Bubble* bonus = obj->GetComponent<Bubble>()) {
        bonus->SetBubbleColor(engine::RandomRange::Int(BubbleIds::kFirstColour, BubbleIds::kLastColour), false);
        StartSequence(bonus->shootUp(pointEachBubble), bonus);
      }
    }
    scoring.RemainBubbleShoot -= 1;
    co_await engine::Wait(0.1f);
  }

  // 4. The character celebrates.
  PlayCharacterState("Victory");
  if (BaseManager* sounds = BaseManager::GetInstance()) PlaySfx(sounds->sfxVictory);
  co_await engine::Wait(2.f);

  // 5. The records were written when the win was decided; the score has now come in.
  if (scoring.CurrentScore != recordedScore_)
    engine::Debug::LogWarning("GameplayController: the win of level " + std::to_string(level) + " was recorded with " +
                              std::to_string(recordedScore_) + " points but ended with " +
                              std::to_string(scoring.CurrentScore));
  LeaderboardPanel::NoteNewest({false, level, scoring.CurrentScore});

  // 6-7. The win panel.
  SetLabel(parts.panels.txtWinScore, scoring.CurrentScore);
  SetLabel(parts.panels.txtWinHighScore, won.bestScore);
  for (int i = 0; i < won.stars && i < static_cast<int>(parts.panels.StarDisplay.size()); ++i)
    if (parts.panels.StarDisplay[static_cast<size_t>(i)])
      parts.panels.StarDisplay[static_cast<size_t>(i)]->SetActive(true);
  if (parts.panels.txtWinGems) parts.panels.txtWinGems->text = "+0";
  if (parts.panels.txtWinNext) {
    std::string goal = level < GlobalData::LEVEL_COUNT ? LevelSelectController::GoalLine(level + 1) : "";
    if (!goal.empty()) goal[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(goal[0])));
    parts.panels.txtWinNext->text = goal.empty() ? "Every level won: well done!" : "Next: " + goal;
  }
  if (gameSceneController && gameSceneController->WinMenu) gameSceneController->WinMenu->SetActive(true);
  victoryRunning_ = false;
  EndHurry();
  StartSequence(CountUpGems(won.gems));
}

engine::Task GameplayController::CountUpGems(int gems) {
  constexpr int kSteps = 16;
  constexpr float kStepSeconds = 0.05f;
  co_await engine::Wait(0.5f);  // the panel pops in and its stars land first
  for (int i = 1; i <= kSteps && gems > 0; ++i) {
    if (parts.panels.txtWinGems) parts.panels.txtWinGems->text = "+" + std::to_string(gems * i / kSteps);
    // Soft ticks under the fireworks and the victory music.
    if (BaseManager* sounds = BaseManager::GetInstance()) AudioHelper::CreatePlayAudioObject(sounds->sfxTouched, 0.3f);
    co_await engine::Wait(kStepSeconds);
  }
}

engine::Task GameplayController::StartEndlessVictorySequence() {
  scoring.EndlessLastScore = scoring.CurrentScore;
  // Recorded with the points still to land from the winning shot, as a puzzle win is.
  recordedScore_ = FinalScore(0);
  const SavedRecords::EndlessVictory won = SavedRecords::RecordEndlessVictory(recordedScore_);
  SetLabel(parts.panels.txtEndlessWinScore, scoring.CurrentScore);
  SetLabel(parts.panels.txtEndlessWinHighScore, won.bestScore);
  for (int i = 0; i < 10; ++i) {
    if (parts.LoadedPosition) {
      engine::GameObject* obj = engine::Instantiate(parts.BubblePrefab, parts.LoadedPosition->position(),
                                                    parts.LoadedPosition->eulerAngles(), nullptr);
      if (Bubble* b = obj->GetComponent<Bubble>()) {
        b->SetBubbleColor(engine::RandomRange::Int(BubbleIds::kFirstColour, BubbleIds::kLastColour), false);
        StartSequence(b->shootUp(0), b);
      }
    }
    co_await engine::Wait(0.1f);
  }
  PlayCharacterState("Victory");
  if (BaseManager* sounds = BaseManager::GetInstance()) PlaySfx(sounds->sfxVictory);
  co_await engine::Wait(2.f);
  // The winning shot's last points land during the celebration: they belong to this stage.
  // The panel shows the score the head-up display shows, the best takes them in (one gem at
  // most for the stage), and the next stage's bar starts empty.
  if (scoring.CurrentScore > scoring.EndlessLastScore) {
    scoring.EndlessLastScore = scoring.CurrentScore;
    const SavedRecords::EndlessVictory late = SavedRecords::RecordEndlessVictory(scoring.CurrentScore, !won.newBest);
    SetLabel(parts.panels.txtEndlessWinScore, scoring.CurrentScore);
    SetLabel(parts.panels.txtEndlessWinHighScore, late.bestScore);
  }
  if (gameSceneController && gameSceneController->EndlessWinMenu) gameSceneController->EndlessWinMenu->SetActive(true);
  co_await engine::Wait(0.1f);
}

void GameplayController::ContinuePlayEndless() {
  gameEnded = false;
  gamePaused = false;
  gameResult = 0;
  if (gameSceneController) gameSceneController->SetPauseButtonInteractable(true);
  scoring.StartNextStage(GlobalData::ENDLESS_TARGET_EACHLEVEL);
  GlobalData::SetCurrentLevel(GlobalData::GetCurrentLevel() + 1);
  const int stage = GlobalData::GetCurrentLevel();
  for (auto& label : parts.hud.txtLevelLabels)
    if (label) label->text = std::to_string(stage);
  if (stage >= 2 && stage % GlobalData::LEVELUP_RATE == 0 && _bubbleBoard) _bubbleBoard->increaseBubbleType();
}

engine::Task GameplayController::StartDefeatSequence() {
  if (GlobalData::gameMode == GlobalData::ENDLESS_MODE && _bubbleBoard) _bubbleBoard->DropEveryThing();
  co_await engine::Wait(2.f);
  UpdateHUD();
  if (BaseManager* sounds = BaseManager::GetInstance()) PlaySfx(sounds->sfxFailed);
  co_await engine::Wait(0.5f);
  const bool endless = GlobalData::gameMode == GlobalData::ENDLESS_MODE;
  auto* endlessBoard = endless ? dynamic_cast<BubbleBoardEndless*>(_bubbleBoard.get()) : nullptr;
  const bool crossedLine = endlessBoard && endlessBoard->dangerTimer <= 0;
  const DefeatLine line = endless ? DefeatLine::Endless(GlobalData::GetCurrentLevel(), crossedLine)
                                  : DefeatLine::Puzzle(scoring.CurrentSquirrel, scoring.RequiredSquirrel);
  if (parts.panels.txtLoseTitle) parts.panels.txtLoseTitle->text = line.title;
  if (parts.panels.txtLoseHint) parts.panels.txtLoseHint->text = line.hint;
  if (parts.panels.txtLoseScore) parts.panels.txtLoseScore->text = "Score: " + std::to_string(scoring.CurrentScore);
  // The picture says "Out of Bubbles": true of a lost level and of an endless game with nothing
  // left to play, not of one the danger line ended.
  if (parts.panels.LoseOutOfShotsTitle) parts.panels.LoseOutOfShotsTitle->SetActive(!crossedLine);
  if (parts.panels.LoseRibbon) parts.panels.LoseRibbon->SetActive(crossedLine);
  if (parts.panels.txtLoseRibbon) parts.panels.txtLoseRibbon->text = "Game Over";
  if (endless) PostEndlessGame();
  if (gameSceneController && gameSceneController->LoseMenu) gameSceneController->LoseMenu->SetActive(true);
  if (SdkManager* sdk = SdkManager::instance()) sdk->ShowInterstitial();
}

void GameplayController::PostEndlessGame() {
  if (GlobalData::gameMode != GlobalData::ENDLESS_MODE || endlessGamePosted || scoring.CurrentScore <= 0) return;
  endlessGamePosted = true;
  if (SdkManager* sdk = SdkManager::instance()) sdk->PostEndlessScore(scoring.CurrentScore);
  LeaderboardPanel::NoteNewest({true, 0, scoring.CurrentScore});
}

engine::Task GameplayController::SpitFirework(float waitDelay, int times) {
  (void)times;  // the fireworks go on until the game resumes or the screen is left
  co_await engine::Wait(waitDelay);
  while (gameEnded) {
    if (parts.FireworkPrefab) {
      engine::Vec3 at{engine::RandomRange::Float(-3.f, 3.f), engine::RandomRange::Float(-3.f, 3.f), -5.f};
      engine::GameObject* fw = engine::Instantiate(parts.FireworkPrefab, at, {}, nullptr);
      if (auto* anim = fw->GetComponentInChildren<engine::Animator>(true)) {
        anim->SetEnabled(true);
        anim->Play("Firework");
      }
    }
    co_await engine::Wait(0.2f);
  }
}
