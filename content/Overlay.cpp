// SPDX-License-Identifier: MIT
#include "content/Overlay.h"

#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/render/UICanvas.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIText.h"
#include "menus/FPSDisplay.h"
#include "menus/SaveNotice.h"

namespace content::overlay {

namespace {

constexpr int kSortingOrder = 900;  // over the screens, under the toast

// The notice that this run cannot save its progress, under the top bar.
void BuildSaveNotice(engine::GameObject& root) {
  engine::GameObject* notice = ui::AtCentre(&root, "SaveNotice", {270, 200}, {500, 84});
  ui::AddImage(notice, engine::Sprite())->color = engine::Color::Hex(0x0a1020, 0.82f);
  ui::Label(notice, "Text", SaveNotice::kText, {250, 42}, {480, 76}, ui::Caption(22));
  // The box starts hidden, while SaveNotice sits on the root, which stays active, and reaches the
  // box through message.
  notice->SetActive(false);
  root.AddComponent<SaveNotice>()->message = notice;
}

}  // namespace

// Safe to call from every screen's builder: the FPSDisplay made below marks the overlay as built,
// so later calls return at once. Without that component each call would add another overlay.
void Ensure(engine::Engine& e) {
  if (e.FindObjectOfType<FPSDisplay>(true)) return;
  engine::GameObject* root = e.CreateObject("Overlay");
  e.DontDestroyOnLoad(root);
  root->AddComponent<engine::UICanvas>()->sortingOrder = kSortingOrder;
  engine::GameObject* label = ui::AtTopLeft(root, "FPS", {8, 160}, {170, 30});
  ui::TextStyle style = ui::HudNumber(20);
  style.alignment = engine::TextAnchor::MiddleLeft;
  engine::UIText* text = ui::AddText(label, "", style);
  // Only the text is switched off, not its object, so the FPSDisplay added next sits on an active
  // object even while the read-out is hidden. The starting state comes from the shared
  // FPSDisplay::shown.
  text->SetEnabled(FPSDisplay::shown);
  label->AddComponent<FPSDisplay>();
  BuildSaveNotice(*root);
}

}  // namespace content::overlay
