// SPDX-License-Identifier: MIT
#pragma once
// The level map's shape: a winding path up through five zones of scenery, with the level
// buttons spaced evenly along it, level 1 at the bottom. World units; the view scrolls from
// y 0 (bottom) to 10.5 (top) and shows 5.625 x 10.
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace content::maplayout {

// The path: x = kPathAmplitude * sin(2 pi (y - kPathBottom) / kZoneHeight), one swing per zone.
constexpr float kPathBottom = -4.3f;
constexpr float kZoneHeight = 3.7f;
constexpr int kZones = 5;
constexpr float kPathAmplitude = 1.5f;
constexpr int kButtonsPerZone = 10;
constexpr int kButtonsPerPiece = 5;  // a branch piece holds five buttons of the path

// Zone art: 5.8 x 4.2 world units, centred on its zone (0.25 spare above and below for the
// bridges between the islands).
constexpr engine::Vec2 kZoneArtSize{5.8f, 4.2f};
// The sky behind the islands, centred 1.5 above its container; the container moves with the
// parallax range below, so the sky drifts 3 units over the whole map.
constexpr engine::Vec2 kSkySize{5.8f, 14.f};
constexpr float kSkyOffset = 1.5f;
constexpr float kMinBg = 0.f;
constexpr float kMaxBg = -3.f;

// Clouds in the sky (local to the sky's container), drifting right in world units a second.
struct SkyCloud {
  const char* art;
  float x, y, width, speed;
};
constexpr std::array<SkyCloud, 6> kSkyClouds = {{{"cloud_big", -1.2f, -3.2f, 2.2f, 0.10f},
                                                 {"cloud_small", 1.6f, -1.0f, 1.4f, 0.16f},
                                                 {"cloud_big", 0.4f, 1.6f, 1.9f, 0.08f},
                                                 {"cloud_small", -2.0f, 3.4f, 1.2f, 0.14f},
                                                 {"cloud_big", 1.9f, 5.2f, 2.0f, 0.09f},
                                                 {"cloud_small", -0.6f, 7.0f, 1.3f, 0.12f}}};
constexpr engine::Vec2 kSkyCloudWrap{-4.2f, 4.2f};

constexpr float kButtonSize = 0.62f;
constexpr float kNumberSize = 0.2f;  // capital height of a button's number
constexpr float kStarSize = 0.22f;
// The stars' arc under a button's centre, and the one picture of its three sockets (64 x 29
// art units, the sockets' centres at (11, 11), (32, 18) and (53, 11)).
constexpr engine::Vec3 kStarAt[3] = {{-0.21f, -0.28f, 0}, {0, -0.35f, 0}, {0.21f, -0.28f, 0}};
constexpr engine::Vec2 kSocketsSize{0.64f, 0.29f};
constexpr float kSocketsCentreY = -0.28f + (0.11f - 0.145f);
constexpr engine::Vec2 kPinSize{0.6f, 0.72f};
constexpr float kPinFace = 0.46f;

// The back button rides at the view's lower left.
constexpr float kBackButtonX = -2.2f;
constexpr float kBackButtonDisplacement = -4.25f;
constexpr float kBackButtonSize = 0.8f;

// A sign at the start of each zone, left of the path.
constexpr engine::Vec2 kSignSize{1.64f, 0.82f};
constexpr engine::Vec2 kSignOffset{-1.72f, 0.62f};  // from the zone's bottom at x 0
constexpr float kSignTextSize = 0.1f;
constexpr float kSignTextLift = 0.1f;

// The path's x at a height.
float PathX(float y);
// `count` button positions along the path (z 0), evenly spaced; buttons past the path's end
// continue above it.
std::vector<engine::Vec3> ButtonPositions(int count);

}  // namespace content::maplayout
