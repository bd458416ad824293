#include "content/Overlay.h"

#include "content/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/render/UICanvas.h"
#include "engine/render/UIText.h"
#include "menus/FPSDisplay.h"

namespace content::overlay {

namespace {
constexpr int kSortingOrder = 900;  // over the screens, under the toast
}

void Ensure(engine::Engine& e) {
  if (e.FindObjectOfType<FPSDisplay>(true)) return;
  engine::GameObject* root = e.CreateObject("Overlay");
  e.DontDestroyOnLoad(root);
  root->AddComponent<engine::UICanvas>()->sortingOrder = kSortingOrder;
  engine::GameObject* label = ui::AtTopLeft(root, "FPS", {8, 160}, {170, 30});
  ui::TextStyle style = ui::HudNumber(20);
  style.alignment = engine::TextAnchor::MiddleLeft;
  engine::UIText* text = ui::AddText(label, "", style);
  text->SetEnabled(FPSDisplay::shown);
  label->AddComponent<FPSDisplay>();
}

}  // namespace content::overlay
