// SPDX-License-Identifier: MIT
#include "services/DesktopToast.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/UICanvas.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"

namespace {

// Draws a timed message label, building its objects on first use and reusing them afterwards. Show
// finds or creates the toast and calls Begin, which sets the text, sizes the box and restarts the
// clock; Update then advances the age each frame and Apply turns it into an opacity. A non-empty
// message_ marks a toast as running, and clearing it makes Update idle until the next Show.
constexpr int kSortingOrder = 1000;  // above every screen's canvases
constexpr float kFontSize = 24;
constexpr float kHeight = 54;
// From the bottom edge of the screen to the toast's middle: above the corner buttons (the
// map's home button reaches 110 up), so a toast never covers a way out.
constexpr float kBottomGap = 190;
constexpr float kMinWidth = 180;
constexpr float kMaxWidth = 500;
// A rough advance of the rounded font, per em; the label is centred, so the estimate only
// sets the margin around it.
constexpr float kAdvancePerEm = 0.54f;
constexpr float kSideMargin = 28;

const engine::Color kBackground = engine::Color::Hex(0x1e1e24, 0.86f);
const engine::Color kText = engine::Color::Hex(0xffffff);

}  // namespace

DesktopToast* DesktopToast::Find() {
  engine::Engine* e = engine::Engine::Current();
  return e ? e->FindObjectOfType<DesktopToast>(true) : nullptr;
}

void DesktopToast::Show(const std::string& message) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  DesktopToast* toast = Find();
  if (!toast) {
    engine::GameObject* root = e->CreateObject("Toast");
    // Keeps the object across screen loads, so a toast survives a change of screen and the object
    // is built once.
    e->DontDestroyOnLoad(root);
    root->AddComponent<engine::UICanvas>()->sortingOrder = kSortingOrder;
    toast = root->AddComponent<DesktopToast>();

    engine::GameObject* box = e->CreateObject("Box", root);
    auto* rect = box->AddComponent<engine::UIRect>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0};
    rect->anchoredPosition = {0, kBottomGap};
    auto* background = box->AddComponent<engine::UIImage>();
    // Half the height as radius rounds both ends into semicircles.
    background->cornerRadius = kHeight / 2;
    engine::GameObject* text = e->CreateObject("Message", box);
    text->AddComponent<engine::UIRect>()->SetFill();
    auto* label = text->AddComponent<engine::UIText>();
    label->fontSize = kFontSize;
    label->bold = true;
    toast->box_ = box;
    toast->background_ = background;
    toast->label_ = label;
  }
  toast->Begin(message);
}

void DesktopToast::Begin(const std::string& message) {
  message_ = message;
  age_ = 0;
  if (box_) {
    // Counts the string's bytes. A 20-letter message gives 20 x 24 x 0.54 + 56 = 315.2; up to 9
    // letters end at the minimum of 180, and 35 or more at the maximum of 500.
    const float estimate = static_cast<float>(message.size()) * kFontSize * kAdvancePerEm + 2 * kSideMargin;
    box_->GetComponent<engine::UIRect>()->sizeDelta = {std::clamp(estimate, kMinWidth, kMaxWidth), kHeight};
    box_->SetActive(true);
  }
  if (label_) label_->text = message;
  // Applied at age 0, which gives opacity 0, so the box does not flash with the colours left from
  // the previous message.
  Apply();
}

void DesktopToast::Update() {
  if (message_.empty()) return;
  age_ += engine::Time::deltaTime();
  if (age_ >= kShownSeconds) {
    message_.clear();
    // Switches off only the box, not the root that carries this component.
    if (box_) box_->SetActive(false);
    opacity_ = 0;
    return;
  }
  Apply();
}

// Takes the smaller of two ramps. At age 0.075 the fade-in gives 0.5; from 0.15 to 1.6 both are at
// 1; at 1.8 the fade-out gives 0.2 / 0.4 = 0.5. The clamp keeps the result at 0 or above should
// the age pass the end.
void DesktopToast::Apply() {
  const float in = std::min(1.f, age_ / kFadeInSeconds);
  const float out = std::min(1.f, (kShownSeconds - age_) / kFadeOutSeconds);
  opacity_ = std::clamp(std::min(in, out), 0.f, 1.f);
  if (background_) {
    engine::Color c = kBackground;
    // Scales the colour's own alpha, so the background peaks at 0.86 and is 0.43 at half opacity.
    c.a *= opacity_;
    background_->color = c;
  }
  if (label_) {
    engine::Color c = kText;
    c.a *= opacity_;
    label_->color = c;
  }
}
