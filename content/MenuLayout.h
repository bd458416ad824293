// SPDX-License-Identifier: MIT
#pragma once
// Where things sit on the home screen and the level map. UI numbers are reference units of the
// 540 x 960 canvas, measured from the parent's top-left corner with y down; world numbers are
// world units with the view 5.625 x 10 and y up.
#include <array>

#include "engine/core/Math.h"

namespace content::menulayout {

// ---------------------------------------------------------------- home screen (UI)
constexpr engine::Vec2 kLogoCentre{270, 206};
constexpr engine::Vec2 kLogoSize{440, 260};
constexpr engine::Vec2 kLoadingCaptionAt{270, 600};  // world text, placed through UiToWorld
constexpr float kLoadingCaptionSize = 0.3f;          // capital height, world units
constexpr engine::Vec2 kLoadingBarCentre{270, 660};
constexpr engine::Vec2 kLoadingBarSize{330, 26};
constexpr engine::Vec2 kPlayCentre{270, 470};
constexpr engine::Vec2 kPlaySize{290, 108};
constexpr engine::Vec2 kEndlessCentre{270, 586};
constexpr engine::Vec2 kEndlessSize{250, 88};
constexpr float kRoundRowY = 700;
constexpr float kRoundButton = 80;
constexpr float kRoundSpacing = 100;  // centre to centre
constexpr engine::Vec2 kWalletCentre{440, 46};
constexpr engine::Vec2 kWalletSize{180, 56};
// Clouds drift right and wrap around just outside the screen's sides.
constexpr engine::Vec2 kCloudWrap{-160, 700};
// Falling stars start from points spread across the sky, at these depths from the top.
constexpr int kStarSpawns = 8;
constexpr std::array<float, 8> kStarSpawnDepths = {0, 260, 120, 380, 60, 320, 180, 440};
constexpr float kStarGravityScale = 40;

// ---------------------------------------------------------------- home screen (world)
constexpr float kGangFeetY = -4.42f;
constexpr float kGangScale = 0.6f;
// The grass in front of the gang is drawn for a 480 x 800 screen shape: 6 world units wide.
constexpr engine::Vec2 kFrontGrassSize{6.f, 0.9f};
constexpr float kFrontGrassY = -4.6f;

}  // namespace content::menulayout
