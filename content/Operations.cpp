// SPDX-License-Identifier: MIT
#include "content/Operations.h"

#include <array>
#include <charconv>

#include "engine/render/UIButton.h"
#include "menus/BranchPairSetup.h"

namespace content::ops {

namespace {
// IsKnown looks names up here, so an operation added to the header stays unknown until it is
// listed as well. kSelect is left out on purpose: alone it names no control, and IsKnown checks
// the number behind it separately.
constexpr std::array kAll = {kGotoLevelScene,
                             kStartEndlessMode,
                             kShowOptionMenu,
                             kHideOptionMenu,
                             kOnFreeCoinsClick,
                             kShowLeaderBoard,
                             kStore,
                             kCloseStore,
                             kPlayGame,
                             kClosePlayDialog,
                             kBackToHomeScene,
                             kPauseGame,
                             kOpenSetting,
                             kCloseSetting,
                             kRestartLevel,
                             kNextLevel,
                             kGoToHomeScene,
                             kLeaveBrokenLevel,
                             kToggle,
                             kCloseLeaderBoard,
                             kShareText,
                             kInstructions,
                             kCloseInstructions,
                             kToggleFullScreen,
                             kToggleLandingPreview,
                             kToggleReduceMotion,
                             kCardDone,
                             kCardNext,
                             kCardPrevious,
                             kBubbleGuide};
// The position in the array is the character's number, so the order must stay 0 to 9.
constexpr std::array<const char*, 10> kSelectCharacter = {
    "select_Character0", "select_Character1", "select_Character2", "select_Character3", "select_Character4",
    "select_Character5", "select_Character6", "select_Character7", "select_Character8", "select_Character9"};
}  // namespace

// An index outside 0 to 9, such as -1 or 10, gives an empty string, never null. The pointer is to
// a string literal, so it stays valid for the whole run and nobody frees it.
const char* SelectCharacterName(int k) {
  return k >= 0 && k < static_cast<int>(kSelectCharacter.size()) ? kSelectCharacter[static_cast<size_t>(k)] : "";
}

// Tries the fixed names first, then the character names, and last takes the name apart as "Select"
// plus a level number. Matching is exact, including upper and lower case.
bool IsKnown(std::string_view name) {
  for (std::string_view op : kAll)
    if (name == op) return true;
  for (std::string_view op : kSelectCharacter)
    if (name == op) return true;
  const std::string_view select = kSelect;
  // A bare "Select" stops here too, which guarantees that digits holds at least one character when
  // front() reads it below.
  if (name.size() <= select.size() || name.substr(0, select.size()) != select) return false;
  const std::string_view digits = name.substr(select.size());
  if (digits.front() == '0') return false;  // "Select07" names no button
  int level = 0;
  // from_chars stops at the first character that is no digit, so "Select12x" fails because end
  // falls short of the text's end. A number too big for int sets ec, and "Select-3" parses as -3
  // but fails the lower bound of 1.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  return ec == std::errc() && end == digits.data() + digits.size() && level >= 1 && level <= BranchPairSetup::MAXLEVEL;
}

// Null passes straight through, and returning the button lets a call wrap the expression that
// creates it.
engine::UIButton* Bind(engine::UIButton* button, const char* operation) {
  if (button) button->operation = operation;
  return button;
}

}  // namespace content::ops
