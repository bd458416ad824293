// SPDX-License-Identifier: MIT
#include "content/Hud.h"

#include <string>
#include <utility>

#include "content/Clips.h"
#include "content/Layout.h"
#include "content/Operations.h"
#include "content/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/UIButton.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"

namespace content::hud {

using namespace layout;

namespace {

// A plaque's caption on top and its number under it.
constexpr float kCaptionY = 15;
constexpr float kNumberY = 35;
constexpr float kCaptionSize = 13;
constexpr float kNumberSize = 25;
// The level badge's green face is lower and narrower than a plaque's: its caption sits
// clear of the gold rim, a little smaller, and the number under it.
constexpr float kBadgeCaptionY = 19;
constexpr float kBadgeCaptionSize = 11.5f;
constexpr float kBadgeNumberY = 37;
constexpr float kBadgeNumberSize = 23;

void BuildScore(engine::GameObject& hud, Objects& out) {
  engine::GameObject* board = hud.engine().CreateObject("ScoreBoard", &hud);
  auto* rect = board->AddComponent<engine::UIRect>();
  rect->anchorMin = rect->anchorMax = {kScoreAnchorX / 540.f, 1};
  rect->pivot = {0, 1};
  rect->anchoredPosition = kScorePuzzleOffset;
  rect->sizeDelta = kScorePanelSize;
  ui::AddImage(board, engine::Sprite("score_panel"));
  // The text area is x 30-190 of the 200-wide art.
  const float cx = 110.f / 200.f * kScorePanelSize.x;
  ui::Label(board, "Caption", "SCORE", {cx, kCaptionY}, {140, 16}, ui::Caption(kCaptionSize));
  out.txtScore = ui::Label(board, "Score", "0", {cx, kNumberY}, {150, 30}, ui::HudNumber(kNumberSize));
  out.rectScoreBoard = rect;
}

void BuildLevelBadge(engine::GameObject& hud, float top, bool endless, Objects& out) {
  engine::GameObject* badge = ui::AtTopLeft(&hud, "LevelBadge", {kLevelBadgeLeft, top}, kLevelBadgeSize);
  ui::AddImage(badge, engine::Sprite("level_badge"));
  const float cx = kLevelBadgeSize.x / 2;
  ui::Label(badge, "Caption", endless ? "STAGE" : "LEVEL", {cx, kBadgeCaptionY}, {80, 14},
            ui::Caption(kBadgeCaptionSize));
  out.txtLevel = ui::Label(badge, "Level", "", {cx, kBadgeNumberY}, {80, 26}, ui::HudNumber(kBadgeNumberSize));
}

void BuildCounter(engine::GameObject& hud, Objects& out) {
  engine::GameObject* panel =
      ui::AtTopLeft(&hud, "SquirrelCounter", {kCounterPanelLeft, kRowOneTop}, kCounterPanelSize);
  ui::AddImage(panel, engine::Sprite("counter_panel"));
  // The icon over the plaque's own badge answers each face token that arrives.
  const engine::Vec2 iconAt{kCounterIconCentre.x - kCounterPanelLeft, kCounterIconCentre.y - kRowOneTop};
  engine::UIImage* icon =
      ui::Image(panel, "CounterIcon", engine::Sprite("counter_icon"), iconAt, {kCounterIconSize, kCounterIconSize});
  auto* pulse = icon->gameObject()->AddComponent<engine::Animator>();
  pulse->AddState("Pulse", clips::CounterIconPulse());
  // The counter text area is x 56-144 of the 150-wide art.
  const float cx = 100.f / 150.f * kCounterPanelSize.x;
  out.txtCounter =
      ui::Label(panel, "Counter", "0/0", {cx, kCounterPanelSize.y / 2}, {90, 30}, ui::HudNumber(kNumberSize + 1));
  out.squirrelCounter = panel;
}

void BuildStarBar(engine::GameObject& hud, bool endless, Objects& out) {
  engine::GameObject* bar = hud.engine().CreateObject("StarBar", &hud);
  auto* rect = bar->AddComponent<engine::UIRect>();
  rect->anchorMin = rect->anchorMax = {kStarBarAnchor.x / 540.f, 1.f - kStarBarAnchor.y / kHudHeight};
  rect->pivot = {0, 0.5f};
  rect->anchoredPosition = {kStarBarPuzzleLeft - kStarBarAnchor.x, -(kStarBarPuzzleMiddle - kStarBarAnchor.y)};
  rect->sizeDelta = kStarBarFrameSize;
  out.rectStarBar = rect;

  // In endless mode the long channel carved into the endless bar is the frame.
  engine::GameObject* frame = ui::Fill(bar, "Frame");
  ui::AddImage(frame, engine::Sprite("starbar_frame"));
  if (endless) frame->SetActive(false);

  engine::GameObject* fill = hud.engine().CreateObject("StarRealBar", bar);
  auto* fillRect = fill->AddComponent<engine::UIRect>();
  fillRect->anchorMin = fillRect->anchorMax = {0, 0.5f};
  fillRect->pivot = {0, 0.5f};
  fillRect->anchoredPosition = {kStarFillInset, 0};
  fillRect->sizeDelta = kStarFillSize;
  engine::UIImage* image = ui::AddImage(fill, engine::Sprite("starbar_fill"));
  image->fillMethod = engine::UIImage::FillMethod::Horizontal;
  image->fillAmount = 0;
  out.rectStarRealBar = fillRect;
  out.starbar = image;

  // Threshold markers: their x along the 266 units is set by the controller.
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* marker = hud.engine().CreateObject("StarMarker" + std::to_string(i + 1), fill);
    auto* m = marker->AddComponent<engine::UIRect>();
    m->anchorMin = m->anchorMax = {0, 0.5f};
    m->pivot = kStarMarkerFoot;
    m->anchoredPosition = {kStarFillSize.x * static_cast<float>(i + 1) / 3.f, 0};
    m->sizeDelta = kStarMarkerSize;
    ui::AddImage(marker, engine::Sprite("star_marker"));
    out.starFlags[static_cast<size_t>(i)] = marker;
  }
}

void BuildGems(engine::GameObject& hud, Objects& out) {
  // "gemText" carries the number; the gem picture hangs off its left edge.
  engine::GameObject* gem = ui::AtCentre(&hud, "gemText", kGemTextCentre, {70, 30});
  ui::TextStyle style = ui::HudNumber(kNumberSize - 2);
  style.alignment = engine::TextAnchor::MiddleLeft;
  out.txtGem = ui::AddText(gem, "0", style);
  engine::GameObject* icon = hud.engine().CreateObject("GemIcon", gem);
  auto* r = icon->AddComponent<engine::UIRect>();
  r->anchorMin = r->anchorMax = {0, 0.5f};
  r->pivot = {1, 0.5f};
  r->anchoredPosition = {-4, 0};
  r->sizeDelta = {kGemIconSize, kGemIconSize};
  ui::AddImage(icon, engine::Sprite("gem"))->preserveAspect = true;
  out.gemText = gem;
}

}  // namespace

void Build(engine::GameObject& canvas, bool endless, std::function<void()> onPause, Objects& out) {
  engine::GameObject* hud = canvas.engine().CreateObject("HUD", &canvas);
  auto* rect = hud->AddComponent<engine::UIRect>();
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {0, kHudHeight};

  ui::AddImage(ui::Fill(hud, "HUDTop"), engine::Sprite("hud_top"));
  engine::GameObject* endlessBar = ui::Fill(hud, "HUDBGEndless");
  ui::AddImage(endlessBar, engine::Sprite("hud_bg_endless"));
  endlessBar->SetActive(false);
  out.hudBgEndless = endlessBar;

  // Endless mode puts the score a little lower; the badge and the button follow it.
  const float rowTop = endless ? kEndlessRowOneTop : kRowOneTop;
  BuildScore(*hud, out);
  BuildLevelBadge(*hud, rowTop, endless, out);
  BuildCounter(*hud, out);
  BuildStarBar(*hud, endless, out);
  BuildGems(*hud, out);
  out.pauseButton = ops::Bind(ui::IconButton(hud, "PauseButton", engine::Sprite("icon_pause"),
                                             {kPauseButtonLeft + kPauseButtonSize / 2, rowTop + kPauseButtonSize / 2},
                                             kPauseButtonSize, std::move(onPause)),
                              ops::kPauseGame);

  // "Ready Go!" waits, invisible, for the opening to play it.
  engine::UIImage* readyGo =
      ui::Image(&canvas, "ReadyGoText", engine::Sprite("ready_go"), {270, kReadyGoCentreY}, kReadyGoSize);
  readyGo->preserveAspect = true;
  readyGo->color.a = 0;
  readyGo->gameObject()->AddComponent<engine::Animator>()->AddState("ReadyGoAppear", clips::ReadyGoAppear());
  out.readyGoText = readyGo->gameObject();
}

}  // namespace content::hud
