// SPDX-License-Identifier: MIT
#pragma once
// The game screen's controller: creates the board for the mode, runs the bubble queue and the
// aiming, fires the loaded bubble into the board (which owns its flight), keeps score, combos,
// squirrels and the star bar, and plays the opening and the end of a game. One per game screen;
// it is the host of the screen's board.
//
// `parts` is placed by the screen's content (content/) and never assigned by this class's code.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/BoardHost.h"
#include "board/PlayArea.h"
#include "gameplay/BurstPoints.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "gameplay/GameplayParts.h"
#include "gameplay/ScoreModel.h"

namespace engine {
class Animator;
class UIImage;
class UIRect;
class UIText;
class TextMesh;
}  // namespace engine

class Bubble;
class IBubbleBoard;
class ArrowController;
class DeviceAimController;
class GameSceneController;
class MovingQueue;

class GameplayController : public BoardHost {
 public:
  // ---- play-field walls (world units); a centre is beyond a wall at half a radius inside it
  static constexpr float LeftWall = PlayArea::LeftWall;
  static constexpr float RightWall = PlayArea::RightWall;
  static constexpr float TopWall = PlayArea::TopWall;
  static constexpr float BotWall = PlayArea::BotWall;
  static constexpr float BotLimit = PlayArea::BotLimit;
  static constexpr float TopLimit = PlayArea::TopLimit;

  // Set up: what the screen's content built for the controller, handed over in one piece
  // before the creation step.
  GameplayParts parts;

  // ---- counters
  int _FlyingSpeedDiv = 7;
  // The score, combo run, squirrels, shots not yet queued, star thresholds and endless stage.
  ScoreModel scoring;

  engine::Ref<Bubble> _loadedBubble;
  engine::Ref<Bubble> _waitingBubble;
  engine::Ref<IBubbleBoard> _bubbleBoard;

  bool _usingArrow = false;
  bool _displayingArrow = false;
  bool needUpdateArrowPosition = true;
  engine::Vec3 MouseLastPosition;

  // ---- state flags
  bool gameStarted = false;
  bool gameEnded = false;
  bool gamePaused = false;
  bool allLoadingDone = false;
  bool needUpdateBullet = false;
  // While true the opening waits (a card introducing the level's new bubbles is up).
  bool openingHeld = false;

  engine::Ref<GameSceneController> gameSceneController;
  bool startGamePhase1Ended = false;
  bool endlessGamePosted = false;  // this endless game's score is on its leaderboard
  float camMoveTime = 0;
  std::vector<engine::Ref<Bubble>> KillList;
  std::vector<engine::Ref<Bubble>> DropList;

  // ---- engine hooks
  void Awake() override;   // the creation step
  void Update() override;  // the per-frame step
  void OnDestroy() override;

  // A puzzle victory, from the last squirrel to the win panel, plays kHurrySpeed times faster
  // once the player taps or presses a key: every frame of it is still played, so it pays and
  // saves exactly what it would have. Back to normal speed when the panel shows or the screen
  // goes.
  static constexpr int kHurrySpeed = 4;
  bool victoryHurried() const { return victoryHurried_; }

  // A puzzle level whose layout is missing or holds no colour bubble cannot be played: once the
  // board has loaded, the game logs an error, shows the level error panel and never starts, so
  // nothing is paid, saved or unlocked. gameResult stays 0.
  bool levelBroken() const { return levelBroken_; }

  // The final score of a game whose end is decided: the score so far, the points of the
  // bursts and falls still running and, in a puzzle victory, of the bonus bubbles still to
  // fly for `shotsLeft` shots. A win is recorded with it the moment it is decided; the
  // celebration that follows only shows it.
  int FinalScore(int shotsLeft) const;
  // The score the win was recorded with (-1 while no win is recorded in this game).
  int recordedScore() const { return recordedScore_; }

  // ---- queue and display
  void CreateBubbleBullet(int id);
  void LoadBubbleBullet();
  void UpdateBulletBubbles();
  void UpdateHUD();
  engine::Task StartTheGamePhase1();
  engine::Task StartTheGamePhase2();
  // Swaps the loaded and waiting bubbles when both exist and neither is moving.
  void SwapBubbles();

  // ---- aiming, shooting, flight
  void UpdateTouchInput();
  void TouchBegan(engine::Vec3 p);
  void TouchMoved(engine::Vec3 p);
  void TouchEnded(engine::Vec3 p);
  void TouchCanceled(engine::Vec3 p);
  void UpdateArrow();
  void ShootBubble(engine::Vec3 pos);
  // The shared aiming path of every device: the pointer's gesture and the keys and pads
  // (DeviceAimController) turn the guide with AimAlong and fire with ShootAlong.
  // AimAlong shows the guide turned to `degrees`; ShootAlong fires the loaded bubble along
  // `degrees` (false, and nothing happens, when no bubble is ready at the launcher).
  void AimAlong(float degrees);
  bool ShootAlong(float degrees);
  // A loaded bubble is at rest at the launcher and play is live.
  bool ReadyToFire() const;
  // Ends any aim under way (a press that opened before a pause is never finished after it).
  void ForgetGesture();
  // Moves the board's flight by a frame (the board steps it; this is its place in the frame).
  void UpdateFlyingBubbles();
  // The board's bubbles in flight, in firing order (none without a board).
  const std::vector<engine::Ref<Bubble>>& FlyingBubbles() const;
  // Degrees from the launcher towards p, held within AimLimits.
  float AimAngle(engine::Vec3 p) const;
  // Turns the guide about the view axis.
  void RotateGuide(float degrees);
  // The angle the guide shows (degrees, 90 straight up), as the last aim left it.
  float aimDegrees = 90.f;
  // Board landings so far: anything that shows the board's shape reads it to know when the
  // board has changed.
  int landings = 0;

  // Told of each pass's bursts and of its falls as they start (set up: the points shown where
  // they happen); the score rules do not depend on it.
  std::function<void(const BurstPoints&)> onBurstPoints;

  // ---- score, combos, squirrels, stars
  void GiveBubblePoint(int p) override;
  void GiveComboReward(bool drop, int size) override;
  void SetComboCount(int inc) override;
  void IncreaseSquirrel() override;
  void StarBarProcess();
  void AddBubbleToKillList(Bubble* b) override;
  void AddBubbleToDropList(Bubble* b) override;
  void ExecuteBubbleLists();
  void ReduceShootTrigger() override;
  bool HasAnyChance() const override;

  // ---- the board's host (the rest of its reports are above and below)
  bool IsPlaying() const override { return gameStarted && !gameEnded; }
  bool IsPaused() const override { return gamePaused; }
  bool StageTargetReached() const override { return scoring.CurrentScore >= scoring.EndlessTargetScore; }
  int GetComboCount() const override { return scoring.ComboCount; }
  void BubbleLanded(Bubble* b) override;
  void PlayTouchSound() override;
  GlobalData::GameMode PlayMode() const override { return GlobalData::gameMode; }
  void BoardPassEnded() override { needUpdateBullet = true; }
  void BoardMoved() override { needUpdateArrowPosition = true; }
  void CreateSquirrelFace(engine::Vec3 at) override;

  // ---- end of a game
  void AnnounceVictory() override;
  void AnnounceDefeated() override;
  void ContinuePlayEndless();
  // An endless game ends (lost, or left for home or a restart): its score goes to the endless
  // games' leaderboard, once per game, when it scored at all.
  void PostEndlessGame();
  engine::Task StartVictorySequence();
  engine::Task StartEndlessVictorySequence();
  engine::Task StartDefeatSequence();
  engine::Task SpitFirework(float waitDelay, int times);
  // Counts the win panel's gems up from 0 to `gems`, a tick a step.
  engine::Task CountUpGems(int gems);

  // The character object for a "select" value, or null for any other number.
  engine::GameObject* CharacterObject(int select) const;
  engine::Animator* CharacterAnimator(int select);
  // Plays a state on the chosen character ("select"); nothing for an invalid choice.
  void PlayCharacterState(const std::string& state);

  // World point of a drawable pixel through the main view.
  static engine::Vec3 ScreenToWorld(engine::Vec2 pixel);
  // The 2D point query at p finds `area`'s own collider (colliders on the area's layer only).
  static bool IsInside(engine::Vec3 p, const engine::GameObject* area);

  // How the game ended, for reports and tools: 0 still playing, 1 won, 2 lost. Set by
  // AnnounceVictory / AnnounceDefeated.
  int gameResult = 0;
  // Bubbles fired in this game, and the shots the level gave (extras included; 0 in endless
  // mode). For reports and tools.
  int shotsFired = 0;
  int shotsAllowed = 0;
  // The bubbles the player can still fire, as the shots-left text shows them.
  int ShotsLeft() const { return scoring.RemainBubbleShoot + (_waitingBubble ? 1 : 0) + (_loadedBubble ? 1 : 0); }

  // The screen's controller (the one on the screen), or null. Asked every frame by scripted
  // runs: with one controller alive (the usual case) it costs no walk of the tree.
  static GameplayController* Find();

  GameplayController();
  ~GameplayController() override;

 private:
  // Fires the loaded bubble (there is one) along theta degrees.
  void FireLoadedBubble(float theta);
  void SetUpPuzzle(int level);
  void SetUpEndless();
  void CreateBoard(const engine::Prefab& boardPrefab);
  // The opening pan is skipped by a press or a first beginning touch inside the aiming area.
  bool OpeningSkipPressed() const;
  // A tap, a beginning touch or a key this frame.
  static bool AnyPress();
  void EndHurry();
  bool victoryRunning_ = false;
  bool levelBroken_ = false;
  int recordedScore_ = -1;
  // Bubbles whose burst or fall has started and may not have paid yet.
  std::vector<engine::Ref<Bubble>> owing_;
  // The combo and fall rewards given since the lists were last started.
  std::int64_t burstReward_ = 0, fallReward_ = 0;
  bool BoardIsPlayable() const;
  void ReportBrokenLevel();
  bool victoryHurried_ = false;
  // The chosen character's animation player, fetched when first needed (index = "select").
  std::array<engine::Ref<engine::Animator>, 10> characterAnimators_;
  // The main view's tween mover (added to a view that has none).
  MovingQueue* ViewTween() const;
};
