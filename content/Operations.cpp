#include "content/Operations.h"

#include <array>
#include <charconv>

#include "engine/render/UIButton.h"
#include "menus/BranchPairSetup.h"

namespace content::ops {

namespace {
constexpr std::array kAll = {
    kGotoLevelScene, kStartEndlessMode, kShowOptionMenu, kHideOptionMenu,  kOnFreeCoinsClick, kShowLeaderBoard,
    kStore,          kCloseStore,       kPlayGame,       kClosePlayDialog, kBackToHomeScene,  kPauseGame,
    kOpenSetting,    kCloseSetting,     kRestartLevel,   kNextLevel,       kGoToHomeScene,    kToggle,
    kCloseLeaderBoard, kShareText};
}  // namespace

bool IsKnown(std::string_view name) {
  for (std::string_view op : kAll)
    if (name == op) return true;
  const std::string_view select = kSelect;
  if (name.size() <= select.size() || name.substr(0, select.size()) != select) return false;
  const std::string_view digits = name.substr(select.size());
  if (digits.front() == '0') return false;  // "Select07" names no button
  int level = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
  return ec == std::errc() && end == digits.data() + digits.size() && level >= 1 && level <= BranchPairSetup::MAXLEVEL;
}

engine::UIButton* Bind(engine::UIButton* button, const char* operation) {
  if (button) button->operation = operation;
  return button;
}

}  // namespace content::ops
