// SPDX-License-Identifier: MIT
#pragma once
// Where everything on the game screen sits, and how big it is.
//
// World numbers are world units: the view is 5.625 x 10, y up, centred on the origin once the
// opening pan is over. UI numbers are reference units of the 540 x 960 canvas; positions
// written as "(x, y) from the top-left" are measured from the parent rectangle's top-left
// corner with y going down, which is how the art's own coordinates read.
#include "engine/core/Math.h"

namespace content::layout {

// ---------------------------------------------------------------- view and field
constexpr float kViewSize = 5.f;  // orthographic size: half the view's height
constexpr float kViewHalfWidth = 2.8125f;
constexpr float kViewHalfHeight = 5.f;
constexpr engine::Vec3 kCameraPosition{0, 0, -10};
constexpr float kBackgroundZ = 10;  // under the camera, so at world z 0

// Halfway between the walls (LeftWall -2.24, RightWall 2.2).
constexpr float kFieldCentreX = -0.02f;
// The board object: a full row's centres then span -2.145 .. 2.105, centred on the field.
constexpr engine::Vec3 kBoardPosition{-2.145f, 0, 0};
// Bubbles are drawn a little wider than the grid pitch so neighbours touch.
constexpr float kBubbleSize = 0.44f;
// A loose bubble: how much it grows, and its shadow (size, offset down and right of it).
constexpr float kLooseBubbleScale = 1.08f;
constexpr float kLooseShadowSize = 0.5f;
constexpr engine::Vec3 kLooseShadowOffset{0.05f, -0.07f, 0.01f};
constexpr float kBubbleColliderRadius = 0.2f;

// Side rails, just outside the outermost bubbles (a full row reaches 2.325 from the field's
// centre line on either side). They hang from the view so they never end during the pan.
constexpr engine::Vec2 kRailSize{0.42f, 9.6f};
constexpr float kLeftRailX = -2.585f;
constexpr float kRightRailX = 2.545f;
constexpr float kRailCentreY = 0.9f;  // top hidden under the HUD, feet planted in the hill

// ---------------------------------------------------------------- launcher corner
// The loaded bubble's centre; the launcher art puts its pouch at (80, 34) of 160 x 120.
// Queue bubbles sit (and fly) in front of the board's bubbles, which hang at z -0.5.
constexpr float kQueueZ = -1.f;
// Above BotWall + half a radius (-3.7875): a fired bubble starting lower would count as gone.
constexpr float kLauncherY = -3.62f;
constexpr engine::Vec3 kLoadedPosition{kFieldCentreX, kLauncherY, kQueueZ};
constexpr engine::Vec2 kLauncherSize{1.6f, 1.2f};
constexpr engine::Vec3 kLauncherPosition{kFieldCentreX, kLauncherY - 0.26f, 0};
// The waiting bubble sits on a stump to the launcher's left, its centre at (48, 3) of 96 x 48.
constexpr float kWaitingY = -3.98f;
constexpr engine::Vec3 kWaitingPosition{-1.1f, kWaitingY, kQueueZ};
constexpr engine::Vec2 kWaitingPadSize{0.96f, 0.48f};
constexpr engine::Vec3 kWaitingPadPosition{-1.1f, kWaitingY - 0.21f, 0};
// Its front, 96 x 108 with the pad's top edge: reaches below the bottom of the screen.
constexpr engine::Vec2 kWaitingPadFrontSize{0.96f, 1.08f};
constexpr engine::Vec3 kWaitingPadFrontPosition{-1.1f, kWaitingPadPosition.y + kWaitingPadSize.y / 2 - 0.54f, 0};
// Touching the waiting bubble (generously) swaps the queue.
constexpr float kSwapAreaRadius = 0.4f;
constexpr engine::Vec3 kSwapHintPosition{-1.6f, -3.68f, 0};
constexpr float kSwapHintSize = 0.36f;
// Aiming: everything from just above the launcher up to the top wall, the whole view wide.
// Its bottom edge stays above the swap area's top (-3.98 + 0.4 = -3.58).
constexpr float kAimAreaBottom = -3.3f;
constexpr float kAimAreaTop = 4.f;  // TopWall
// Between the side pillars: the walls with the bubbles' half-radius margin (-2.4525 .. 2.4125).
constexpr float kAimAreaHalfWidth = 2.4325f;
// The shots-left sign, left of the waiting stump, with its text on the sign's face.
constexpr engine::Vec3 kShotsBoardPosition{-2.12f, -4.5f, 0};
constexpr engine::Vec2 kShotsBoardSize{1.1f, 0.733f};
constexpr engine::Vec3 kShotsTextOffset{0, 0.11f, 0};  // face centre: (60, 28) of 120 x 80
constexpr float kShotsTextSize = 0.24f;                // capital height
// Penalty texts pop up above the sign.
constexpr engine::Vec3 kPenaltyRootPosition{-2.12f, -3.92f, 0};
constexpr engine::Vec2 kPenaltyTagSize{0.84f, 0.35f};
constexpr float kPenaltyTextSize = 0.19f;

// Characters stand right of the launcher; the root is at the feet.
constexpr engine::Vec3 kCharacterPosition{1.32f, -4.78f, 0};
constexpr float kCharacterScale = 0.72f;
constexpr engine::Vec2 kCharacterBodySize{1.6f, 2.f};
constexpr engine::Vec2 kCharacterArmSize{0.6f, 0.9f};
// The arm art hangs from its pivot at (30, 8) of 60 x 90.
constexpr engine::Vec2 kArmPivotInArt{30, 8};

// ---------------------------------------------------------------- aiming guide
constexpr int kGuideDots = 26;            // 0.2 apart: a 5.2-unit line reaches the mass from the launcher
constexpr int kLongBounceFromLevel = 11;  // levels 1-10 keep the short bounce line
constexpr float kDotSize = 0.16f;
// The landing preview: glows a little larger than a bubble, enough for a big burst.
constexpr float kPreviewGlowSize = 0.54f;
constexpr int kPreviewGlows = 48;

// ---------------------------------------------------------------- effects in the field
// The endless danger line is drawn where the lowest bubbles' lower edges stand when their
// centres reach the board's danger height (-1): the mass is in danger once it touches it.
constexpr float kEndlessDangerY = -1.f - kBubbleSize / 2;
constexpr engine::Vec2 kSplitBarSize{4.6f, 0.1f};
constexpr float kFaceTokenSize = 0.5f;
constexpr engine::Vec2 kLittleSquirrelSize{0.64f, 0.8f};
constexpr float kLittleSquirrelZ = -1.f;
constexpr float kFireworkSparkSize = 0.34f;
constexpr float kFireworkRadius = 1.15f;
constexpr int kFireworkSparks = 14;
constexpr int kFireworkGlints = 6;
// The points of a burst: a capital this tall, kept between the ground and the field's top.
constexpr float kBurstPointsSize = 0.2f;
constexpr float kBurstPointsLowest = -2.6f;
constexpr float kBurstPointsHighest = 3.05f;

// ---------------------------------------------------------------- HUD (UI)
constexpr float kHudHeight = 150;
// The play field's top edge, as a line of the UI: the HUD's lower edge. Bubbles, the guide and
// the landing preview are cut there, so nothing of the field shows through the HUD's fringe.
constexpr float kFieldTopUi = kHudHeight;
// Row one: score, level badge, squirrel counter, pause button.
constexpr engine::Vec2 kScorePanelSize{186, 56};
constexpr float kRowOneTop = 8;
constexpr float kEndlessRowOneTop = 16;
// The score panel hangs from this anchor (x from the HUD's left) by its top-left corner; in
// endless mode the controller puts it at (-134, -16) from here, the same spot a little lower.
constexpr float kScoreAnchorX = 144;
constexpr engine::Vec2 kScorePuzzleOffset{-134, -kRowOneTop};
constexpr engine::Vec2 kLevelBadgeSize{112, 56};
constexpr float kLevelBadgeLeft = 204;
constexpr engine::Vec2 kCounterPanelSize{140, 56};
constexpr float kCounterPanelLeft = 324;
// The counter's icon sits over the plaque's own badge (x 6-50 of 150).
constexpr engine::Vec2 kCounterIconCentre{350, 36};
constexpr float kCounterIconSize = 46;
// Face tokens end their flight just under the counter, where the plank's edge swallows them.
constexpr float kFaceTargetUiY = 138;
constexpr float kPauseButtonSize = 56;
constexpr float kPauseButtonLeft = 474;

// Row two: the star bar and the gems. The frame art (300 x 24, inner track at (5, 5) 290 x 14)
// is drawn so that its track is the 266 units along which the markers are laid out.
constexpr float kStarBarScale = 266.f / 290.f;
constexpr engine::Vec2 kStarBarFrameSize{300 * kStarBarScale, 24 * kStarBarScale};
constexpr float kStarFillInset = 5 * kStarBarScale;
constexpr engine::Vec2 kStarFillSize{266, 14 * kStarBarScale};  // 266 x 12.8
// The bar's anchor (from the HUD's top-left; the bar's pivot is its left-middle). In endless
// mode the controller puts the bar at (-122, -52) from here: onto the endless HUD's carved
// channel, whose inner track is (35, 85) 470 x 14.
constexpr engine::Vec2 kStarBarAnchor{35 - kStarFillInset + 122, 92 - 52};
constexpr float kStarBarPuzzleLeft = 24;
constexpr float kStarBarPuzzleMiddle = 101;
constexpr engine::Vec2 kStarMarkerSize{30, 30};
constexpr float kStarMarkerMinGap = 24;                           // along the bar: the stars may touch, never overlap
constexpr engine::Vec2 kStarMarkerFoot{16.f / 32.f, 1.f / 32.f};  // the post's foot, as a pivot
// Gems: icon and number at the right end of the row, under the pause button.
constexpr float kGemIconSize = 30;
constexpr engine::Vec2 kGemTextCentre{492, 100};

// The endless long fill (470 x 12.8) and the stage and target written just above it.
constexpr engine::Vec2 kEndlessStarFillSize{470, 12.8f};
constexpr float kStageTargetY = -10;  // from the fill's top
constexpr float kStageTargetTextSize = 13;

// ---------------------------------------------------------------- endless danger warning (UI)
// The countdown badge sits just under the danger line (UI y 597), on the field's centre line.
constexpr engine::Vec2 kDangerBadgeCentre{268, 648};
constexpr engine::Vec2 kDangerBadgeSize{150, 60};
constexpr engine::Vec2 kDangerDigitsCentre{93, 30};  // right of the badge's warning sign
constexpr float kDangerDigitsSize = 34;

// ---------------------------------------------------------------- centre of the screen
constexpr engine::Vec2 kReadyGoSize{400, 160};
constexpr float kReadyGoCentreY = 430;  // from the top

// ---------------------------------------------------------------- dialogs (UI)
constexpr engine::Vec2 kPanelSize{460, 560};
constexpr engine::Vec2 kSmallPanelSize{420, 320};
// The settings panel: six rows of caption and control, then the back button.
constexpr engine::Vec2 kSettingsPanelSize{460, 620};
constexpr float kSettingsFirstRowY = 112;
constexpr float kSettingsRowStep = 66;
constexpr float kSettingsCaptionX = 46;   // captions' left edge
constexpr float kSettingsControlX = 338;  // controls' centre
constexpr engine::Vec2 kSettingsSliderSize{140, 16};  // centred with the switches; its knob stays inside the frame
constexpr engine::Vec2 kSettingsSwitchSize{120, 52};
constexpr float kSettingsBackY = 548;
constexpr float kPanelCentreY = 470;  // from the top
constexpr float kBackdropAlpha = 0.55f;
constexpr engine::Vec2 kRibbonSize{360, 90};
constexpr engine::Vec2 kTitleSize{400, 120};
constexpr float kRoundButton = 84;
constexpr engine::Vec2 kPillButton{200, 80};

// A point of the UI (from the canvas's top-left) as a world point, with the view at rest.
constexpr engine::Vec3 UiToWorld(engine::Vec2 ui, float z = 0) {
  return {(ui.x / 540.f - 0.5f) * 2 * kViewHalfWidth, kViewHalfHeight - ui.y * 2 * kViewHalfHeight / 960.f, z};
}

}  // namespace content::layout

// World drawing order (sortingOrder; higher draws on top).
namespace content::order {
constexpr int kBackground = -100;
constexpr int kSplitBar = -10;
constexpr int kGround = 10;      // launcher, stump, sign
constexpr int kGroundText = 11;  // text on the sign, swap hint
constexpr int kGuide = 15;
constexpr int kPreviewGlow = 21;   // over the board's bubbles
constexpr int kPreview = 22;       // the ghost of the landing bubble
constexpr int kCharacter = 16;     // the arm draws one above its body
constexpr int kBubble = 20;        // the shown part; the ring's squirrel +1, frost +2
constexpr int kLooseBubble = 23;   // falling and launched bubbles (their shadow one below)
constexpr int kGroundFront = 24;   // the waiting stump's front, over the queue
constexpr int kBubbleEffect = 25;  // pops and shards
constexpr int kRails = 30;
constexpr int kLittleSquirrel = 35;
constexpr int kPenalty = 40;
constexpr int kBurstPoints = 45;  // the points of a burst, over the rails
constexpr int kFaceToken = 60;
constexpr int kFirework = 70;
}  // namespace content::order
