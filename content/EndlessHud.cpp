// SPDX-License-Identifier: MIT
#include "content/EndlessHud.h"

#include "content/Clips.h"
#include "content/Layout.h"
#include "content/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "gameplay/EndlessHud.h"

namespace content::endless {

using namespace layout;

void Build(engine::GameObject& warningCanvas, engine::GameObject& hudStarFill, engine::GameObject& dangerLine) {
  // The display first and its animators after it: in the frame the warning comes up, its
  // animators already play its first frame, so it never shows unposed.
  auto* hud = warningCanvas.AddComponent<EndlessHud>();

  // The animator's object stays active (so it plays in the very frame the warning comes up);
  // what is shown and hidden is its child.
  engine::GameObject* root = ui::Fill(&warningCanvas, "DangerWarning");
  engine::GameObject* warning = ui::Fill(root, "Shown");
  ui::AddImage(ui::Fill(warning, "Edges"), engine::Sprite("danger_edges"));
  engine::UIImage* badge =
      ui::Image(warning, "Badge", engine::Sprite("danger_badge"), kDangerBadgeCentre, kDangerBadgeSize);
  ui::TextStyle digits = ui::HudNumber(kDangerDigitsSize);
  digits.outlineColor = engine::Color::Hex(0x5a1208);
  engine::UIText* countdown =
      ui::Label(badge->gameObject(), "Seconds", "10", kDangerDigitsCentre, {90, kDangerBadgeSize.y}, digits);
  auto* pulse = root->AddComponent<engine::Animator>();
  pulse->AddState("Pulse", clips::DangerPulse());
  warning->SetActive(false);

  auto* line = dangerLine.AddComponent<engine::Animator>();
  line->AddState("Calm", clips::DangerLineCalm());
  line->AddState("Warning", clips::DangerLineWarning());
  line->SetDefaultState("Calm");

  ui::TextStyle caption = ui::Caption(kStageTargetTextSize);
  engine::UIText* stage = ui::Label(&hudStarFill, "StageTarget", "", {kEndlessStarFillSize.x / 2, kStageTargetY},
                                    {kEndlessStarFillSize.x, 20}, caption);

  hud->Warning = warning;
  hud->WarningPulse = pulse;
  hud->txtCountdown = countdown;
  hud->DangerLine = line;
  hud->txtStageTarget = stage;
  hud->sfxDangerTick = engine::AudioClips::Get("sfxDangerTick");
}

}  // namespace content::endless
