// SPDX-License-Identifier: MIT
#pragma once
// The parts of the game screen that its content builds for the game controller: templates,
// places, the head-up display, the end panels' labels, the characters and the aiming pieces.
// Content fills one of these and hands it over before the controller's creation step; the
// controller's code only reads it. Any part may be null: what it would show is then skipped.
#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {
class UIImage;
class UIRect;
class UIText;
class TextMesh;
}  // namespace engine

class ArrowController;
class DeviceAimController;

// What the head-up display shows: score, squirrels, shots left, gems, level and the star bar,
// and the pieces the endless layout moves or swaps.
struct HudParts {
  engine::Ref<engine::UIText> txtCounter;  // squirrels "found/required" (puzzle) or "found"
  engine::Ref<engine::UIText> txtScore;
  engine::Ref<engine::UIText> txtGem;       // the wallet
  engine::Ref<engine::TextMesh> txtRemain;  // shots left, on the launcher
  std::vector<engine::Ref<engine::UIText>> txtLevelLabels;
  engine::Ref<engine::UIImage> Starbar;  // its fill is the star bar
  std::array<engine::Ref<engine::GameObject>, 3> StarTargetFlags;
  // Markers closer than this along the bar (its units) are spread apart, keeping their order,
  // so thresholds that nearly meet still show three markers; 0 places them as they are.
  float StarMarkerMinGap = 0;
  // The endless layout hides the shots board and the squirrel counter, shows its own back and
  // the split bar, moves the score and the star bar and gives the bar its long fill.
  engine::Ref<engine::GameObject> BubbleRemainBoard, SquirrelCounter, HUDBGEndless, SplitBar;
  engine::Ref<engine::UIRect> RECT_ScoreBoard, RECT_StarBar, RECT_StarRealBar;
  engine::Sprite longStarBarSprite;
};

// The labels and pictures the end of a game fills in on its panels.
struct EndPanelParts {
  std::vector<engine::Ref<engine::GameObject>> StarDisplay;  // the win panel's stars, shown one per star won
  engine::Ref<engine::UIText> txtWinScore, txtWinHighScore;
  // The win panel's gems paid (counted up with a tick once it opens) and its line on the next
  // level.
  engine::Ref<engine::UIText> txtWinGems, txtWinNext;
  engine::Ref<engine::UIText> txtEndlessWinScore, txtEndlessWinHighScore;
  // The lose panel's line and hint, set from how close the player came (DefeatLine), and the
  // score of the game lost.
  engine::Ref<engine::UIText> txtLoseTitle, txtLoseHint, txtLoseScore;
  // The lose panel's headings: the picture that says the shots ran out, and a ribbon whose
  // label says what else ended an endless game. One of the two is shown.
  engine::Ref<engine::GameObject> LoseOutOfShotsTitle, LoseRibbon;
  engine::Ref<engine::UIText> txtLoseRibbon;
  engine::Ref<engine::UIText> txtLevelError;  // the level error panel's line naming the level
};

struct GameplayParts {
  // The bubble template of the queue and of the end's bonus bubbles, and the queue's places.
  engine::Prefab BubblePrefab;
  engine::Ref<engine::GameObject> LoadedPosition, WaitingPosition;
  // The board templates, one per mode.
  engine::Prefab ModePuzzlePrefab, ModeEndlessPrefab;
  // The ten characters, in "select" order 0..9.
  std::array<engine::Ref<engine::GameObject>, 10> characters;
  // Where a press aims and fires, and where it swaps the queue's bubbles.
  engine::Ref<engine::GameObject> touchableArea, swapBubbleArea;
  engine::Ref<ArrowController> _shootArrow;     // the aiming guide
  engine::Ref<DeviceAimController> deviceAim;   // keys and pads (null on a screen without them)
  engine::Ref<engine::GameObject> ReadyGoText;  // the opening's "ready, go"
  // The blank bubble's penalty text and where it appears; the fireworks of a victory.
  engine::Ref<engine::GameObject> subTextRoot;
  engine::Prefab subBubbleTextPrefab;
  engine::Prefab FireworkPrefab;
  HudParts hud;
  EndPanelParts panels;
};
