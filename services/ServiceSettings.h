// SPDX-License-Identifier: MIT
#pragma once
// The identifiers the outside services issue to the game, and the store link. They are
// settings of the build (CMake cache options), never written in the code.
#ifndef TOVELIN_ADS_APP_ID
#error "The service settings must be defined by the build"
#endif

namespace settings {

inline constexpr const char* kAdsAppId = TOVELIN_ADS_APP_ID;
inline constexpr const char* kAdBannerUnitId = TOVELIN_AD_BANNER_UNIT;
inline constexpr const char* kAdInterstitialUnitId = TOVELIN_AD_INTERSTITIAL_UNIT;
inline constexpr const char* kAdRewardedUnitId = TOVELIN_AD_REWARDED_UNIT;
inline constexpr const char* kLeaderboardId = TOVELIN_LEADERBOARD_ID;
inline constexpr const char* kEndlessLeaderboardId = TOVELIN_ENDLESS_LEADERBOARD_ID;
inline constexpr const char* kStoreLink = TOVELIN_STORE_LINK;

}  // namespace settings
