// SPDX-License-Identifier: MIT
#pragma once
// The game screen's controller: creates the board for the mode, runs the bubble queue, the
// aiming and the flight, keeps score, combos, squirrels and the star bar, and plays the
// opening and the end of a game. One per game screen; it is the host of the screen's board.
//
// Fields marked "set up" are placed by the screen's content (content/) and never assigned by
// this class's code.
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

  // ---- counters
  int _FlyingSpeedDiv = 7;
  int CurrentScore = 0;
  int EndlessLastScore = 0;
  int EndlessTargetScore = 0;
  int CurrentSquirrel = 0;
  int ComboCount = 0;
  int RequiredSquirrel = 1;
  int RemainBubbleShoot = 69;
  std::array<int, 3> StarTargets{0, 0, 0};

  // ---- set up: HUD, templates, positions
  std::array<engine::Ref<engine::GameObject>, 3> StarTargetFlags;
  // Markers closer than this along the bar (its units) are spread apart, keeping their order,
  // so thresholds that nearly meet still show three markers. Set up; 0 places them as they are.
  float StarMarkerMinGap = 0;
  // The markers' x for three thresholds: each at its rule place, then spread to `minGap`
  // within [0, length].
  static std::array<float, 3> StarMarkerPlaces(const std::array<int, 3>& targets, float length, float minGap);
  std::vector<engine::Ref<engine::GameObject>> StarDisplay;
  engine::Prefab BubblePrefab;
  engine::Ref<engine::GameObject> LoadedPosition;
  engine::Ref<engine::GameObject> WaitingPosition;
  engine::Ref<Bubble> _loadedBubble;
  engine::Ref<Bubble> _waitingBubble;
  engine::Prefab ModePuzzlePrefab;
  engine::Prefab ModeEndlessPrefab;
  engine::Ref<IBubbleBoard> _bubbleBoard;

  // The ten characters, in "select" order 0..9.
  engine::Ref<engine::GameObject> PlayerSquirrel, playerpig, PlayerCow, PlayerChick, PlayerDuck, PlayerFox, PlayerGoat,
      PlayerHorse, PlayerJack, PlayerSheep;

  engine::Ref<engine::GameObject> touchableArea;
  engine::Ref<engine::GameObject> swapBubbleArea;
  engine::Ref<engine::GameObject> SplitBar;
  engine::Ref<ArrowController> _shootArrow;
  bool _usingArrow = false;
  bool _displayingArrow = false;
  bool needUpdateArrowPosition = true;
  std::vector<engine::Ref<Bubble>> _flyingBubbles;
  engine::Vec3 MouseLastPosition;

  // ---- state flags
  bool gameStarted = false;
  bool gameEnded = false;
  bool gamePaused = false;
  bool allLoadingDone = false;
  bool needUpdateStar = true;
  bool needUpdateBullet = false;
  bool needUpdateHUD = true;
  // While true the opening waits (a card introducing the level's new bubbles is up).
  bool openingHeld = false;

  engine::Ref<engine::GameObject> BubbleRemainBoard;
  engine::Ref<engine::GameObject> SquirrelCounter;
  engine::Ref<engine::GameObject> HUDBGEndless;
  engine::Ref<engine::UIRect> RECT_ScoreBoard, RECT_StarBar, RECT_StarRealBar;
  engine::Sprite longStarBarSprite;
  engine::Ref<engine::UIText> txtCounter;
  engine::Ref<engine::UIText> txtScore;
  engine::Ref<engine::UIText> txtGem;
  engine::Ref<engine::UIText> txtWinScore, txtEndlessWinScore, txtWinHighScore;
  engine::Ref<engine::UIText> txtEndlessWinHighScore;  // the endless win panel's best score
  // The win panel's gems paid (counted up with a tick once it opens) and its line on the next
  // level.
  engine::Ref<engine::UIText> txtWinGems, txtWinNext;
  // The lose panel's line and hint, set from how close the player came (DefeatLine).
  engine::Ref<engine::UIText> txtLoseTitle, txtLoseHint;
  engine::Ref<engine::UIText> txtLoseScore;  // the score of the game lost
  // The lose panel's headings: the picture that says the shots ran out, and a ribbon whose
  // label says what else ended an endless game. One of the two is shown.
  engine::Ref<engine::GameObject> LoseOutOfShotsTitle, LoseRibbon;
  engine::Ref<engine::UIText> txtLoseRibbon;
  std::vector<engine::Ref<engine::UIText>> txtLevelLabels;
  engine::Ref<engine::TextMesh> txtRemain;
  // The chosen character's animation player, fetched when first needed (index = "select").
  std::array<engine::Ref<engine::Animator>, 10> characters;
  engine::Ref<GameSceneController> gameSceneController;
  engine::Ref<engine::GameObject> ReadyGoText;
  bool startGamePhase1Ended = false;
  bool endlessGamePosted = false;  // this endless game's score is on its leaderboard
  float camMoveTime = 0;
  engine::Ref<engine::UIImage> Starbar;
  engine::Ref<engine::GameObject> subTextRoot;
  engine::Prefab subBubbleTextPrefab;
  engine::Prefab FireworkPrefab;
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
  engine::Ref<engine::UIText> txtLevelError;  // set up: the panel's line naming the level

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
  void UpdateFlyingBubbles();
  int onBubbleMove(engine::Vec3 position, Bubble* b);
  // Degrees from the launcher towards p, held within AimLimits.
  float AimAngle(engine::Vec3 p) const;
  // Turns the guide about the view axis.
  void RotateGuide(float degrees);
  // The angle the guide shows (degrees, 90 straight up), as the last aim left it.
  float aimDegrees = 90.f;
  // Board landings so far: anything that shows the board's shape reads it to know when the
  // board has changed.
  int landings = 0;
  // Set up: the keys and pads of the game screen (null on a screen without them).
  engine::Ref<DeviceAimController> deviceAim;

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
  bool StageTargetReached() const override { return CurrentScore >= EndlessTargetScore; }
  const std::vector<engine::Ref<Bubble>>& FlyingBubbles() const override { return _flyingBubbles; }
  int GetComboCount() const override { return ComboCount; }
  void BubbleLanded(Bubble* b) override;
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
  int ShotsLeft() const { return RemainBubbleShoot + (_waitingBubble ? 1 : 0) + (_loadedBubble ? 1 : 0); }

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
  // The main view's tween mover (added to a view that has none).
  MovingQueue* ViewTween() const;
};
