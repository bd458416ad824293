// SPDX-License-Identifier: MIT
#pragma once
// The operations the game's controls perform, by name. Every control is bound to one when the
// content builds it, so that scripts and tests can press a control by what it does ("press
// PlayGame"); a level button of the map is "Select" followed by its level number.
#include <string_view>

namespace engine {
class UIButton;
class WorldButton;
}  // namespace engine

namespace content::ops {

// Home screen
inline constexpr const char* kGotoLevelScene = "GotoLevelScene";
inline constexpr const char* kStartEndlessMode = "StartEndlessMode";
inline constexpr const char* kShowOptionMenu = "ShowOptionMenu";
inline constexpr const char* kHideOptionMenu = "HideOptionMenu";
inline constexpr const char* kOnFreeCoinsClick = "OnFreeCoinsClick";
inline constexpr const char* kShowLeaderBoard = "ShowLeaderBoard";
inline constexpr const char* kStore = "Store";
inline constexpr const char* kCloseStore = "close_Store";
inline constexpr const char* kInstructions = "instructions";
inline constexpr const char* kCloseInstructions = "close_Instructions";
inline constexpr const char* kCloseLeaderBoard = "CloseLeaderBoard";
inline constexpr const char* kShareText = "ShareText";
// Level map
inline constexpr const char* kSelect = "Select";  // + level number
inline constexpr const char* kPlayGame = "PlayGame";
inline constexpr const char* kClosePlayDialog = "ClosePlayDialog";
inline constexpr const char* kBackToHomeScene = "BackToHomeScene";
// Game screen
inline constexpr const char* kPauseGame = "PauseGame";
inline constexpr const char* kOpenSetting = "OpenSetting";
inline constexpr const char* kCloseSetting = "CloseSetting";
inline constexpr const char* kRestartLevel = "RestartLevel";
inline constexpr const char* kNextLevel = "NextLevel";
inline constexpr const char* kGoToHomeScene = "GoToHomeScene";
inline constexpr const char* kLeaveBrokenLevel = "LeaveBrokenLevel";
// The sound switch, wherever it is shown
inline constexpr const char* kToggle = "Toggle";
// The settings' switches
inline constexpr const char* kToggleFullScreen = "ToggleFullScreen";
inline constexpr const char* kToggleLandingPreview = "ToggleLandingPreview";
inline constexpr const char* kToggleReduceMotion = "ToggleReduceMotion";
// The bubble cards: the main button (got it, next, close), paging, and "How to play"'s way in
inline constexpr const char* kCardDone = "CardDone";
inline constexpr const char* kCardNext = "CardNext";
inline constexpr const char* kCardPrevious = "CardPrevious";
inline constexpr const char* kBubbleGuide = "BubbleGuide";

// "select_Character0" .. "select_Character9".
const char* SelectCharacterName(int k);

// Whether some control of the game performs `name` (a level button's "Select1".."Select50"
// included).
bool IsKnown(std::string_view name);

// Binds a control to an operation; returns the control.
engine::UIButton* Bind(engine::UIButton* button, const char* operation);

}  // namespace content::ops
