// SPDX-License-Identifier: MIT
#include "content/FieldTop.h"

#include "content/Layout.h"
#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "gameplay/GameplayController.h"
#include "gameplay/SquirrelsAboveMarker.h"

namespace content::fieldtop {

namespace {

// The tag hangs just under the edge, on the field's centre line: 110 x 44, its arrow at the
// left end (x 9-31), the squirrel beside it and the count on the right.
constexpr engine::Vec2 kTagSize{110, 44};
constexpr float kTagGap = 6;
constexpr engine::Vec2 kIconCentre{52, 21};
constexpr float kIconSize = 32;
constexpr engine::Vec2 kCountCentre{86, 21};
constexpr float kCountSize = 24;

}  // namespace

void Build(engine::GameObject& hudCanvas, GameplayController& gc) {
  engine::GameObject* root = ui::Fill(&hudCanvas, "SquirrelsAbove");
  auto* marker = root->AddComponent<SquirrelsAboveMarker>();
  const engine::Vec2 centre{270 + layout::kFieldCentreX / layout::kViewHalfWidth * 270,
                            layout::kFieldTopUi + kTagGap + kTagSize.y / 2};
  engine::GameObject* tag = ui::AtCentre(root, "Tag", centre, kTagSize);
  ui::AddImage(tag, engine::Sprite("squirrels_above"));
  ui::Image(tag, "Squirrel", engine::Sprite("counter_icon"), kIconCentre, {kIconSize, kIconSize});
  marker->txtCount = ui::Label(tag, "Count", "0", kCountCentre, {40, 30}, ui::HudNumber(kCountSize));
  tag->SetActive(false);
  marker->tag = tag;
  marker->gameplay = &gc;
  marker->fieldTopUi = layout::kFieldTopUi;
}

}  // namespace content::fieldtop
