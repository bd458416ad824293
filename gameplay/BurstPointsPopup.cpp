// SPDX-License-Identifier: MIT
#include "gameplay/BurstPointsPopup.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/TextMesh.h"
#include "gameplay/GameplayController.h"

namespace {

// Ease out: quick at first, settling at the end.
float EaseOut(float t) {
  // Clamping keeps the result within 0 to 1. Halfway through, u is 0.5 and the result is 1 - 0.125
  // = 0.875, so most of the rise is over by then.
  const float u = 1.f - std::clamp(t, 0.f, 1.f);
  return 1.f - u * u * u;
}

}  // namespace

void BurstPointsPopup::Start() {
  if (GameplayController* gc = gameplay.get()) {
    engine::Ref<BurstPointsPopup> self = this;
    // Takes the controller's one listener slot, replacing whatever was there. The callback holds a
    // Ref and tests it, so a call after this component has gone does nothing.
    gc->onBurstPoints = [self](const BurstPoints& p) {
      if (self) self->Show(p);
    };
  }
}

void BurstPointsPopup::OnDestroy() {
  if (GameplayController* gc = gameplay.get()) gc->onBurstPoints = nullptr;
}

void BurstPointsPopup::Show(const BurstPoints& p) {
  if (p.points <= 0) return;
  engine::GameObject* obj = gameObject()->engine().CreateObject("BurstPoints", gameObject());
  const engine::Vec3 from{p.at.x, std::clamp(p.at.y, minY, maxY), p.at.z - 0.2f};
  obj->SetPosition(from);
  auto* text = obj->AddComponent<engine::TextMesh>();
  text->text = "+" + std::to_string(p.points);
  // The first burst in a row adds no growth, and a fall, whose combo is 0, is clamped to none as
  // well. With the default look a combo of 3 gives 2 steps, 0.22 * 1.24 = 0.2728, and from a combo
  // of 6 on the size stays at 1.6 times textSize.
  const int steps = std::clamp(p.combo - 1, 0, comboGrowthSteps);
  text->fontSize = textSize * (1.f + comboGrowth * static_cast<float>(steps));
  text->color = p.fall ? fallColor : burstColor;
  text->outlineColor = outlineColor;
  text->outlineWidth = text->fontSize * 0.16f;
  text->bold = true;
  text->sortingOrder = sortingOrder;
  text->clipTopUi = clipTopUi;
  popups_.push_back({obj, text, from, text->color, text->outlineColor, 0});
  // A burst and its fall in the same pass: the fall's number sits a little lower, so both read.
  if (p.fall && popups_.size() >= 2) {
    // An age of 0 means the previous popup has not been aged by Update yet, so it was added just
    // before this one.
    Popup& prev = popups_[popups_.size() - 2];
    if (prev.age == 0 && prev.object) popups_.back().from.y -= text->fontSize * 1.6f;
  }
}

std::vector<engine::TextMesh*> BurstPointsPopup::Shown() const {
  std::vector<engine::TextMesh*> out;
  for (const Popup& p : popups_)
    if (engine::TextMesh* t = p.text.get()) out.push_back(t);
  return out;
}

void BurstPointsPopup::Update() {
  const float dt = engine::Engine::Current()->deltaTime();
  for (Popup& p : popups_) {
    p.age += dt;
    engine::GameObject* obj = p.object.get();
    engine::TextMesh* text = p.text.get();
    if (!obj || !text) continue;
    if (p.age >= kLife) {
      engine::Destroy(obj);
      // Only marked here and erased after the loop, because erasing now would upset the iteration
      // over popups_.
      p.object = nullptr;
      continue;
    }
    const float t = p.age / kLife;
    obj->SetPosition({p.from.x, p.from.y + kRise * EaseOut(t), p.from.z});
    // Pops in a third larger and settles; fades over the second half of its life.
    const float pop = p.age < kPopTime ? 1.f + 0.35f * (1.f - p.age / kPopTime) : 1.f;
    obj->localScale = {pop, pop, 1};
    // Full strength up to 0.45 of the life, then linear to nothing: at t = 0.725 it is 1 - 0.275 /
    // 0.55 = 0.5.
    const float fade = t <= kFadeFrom ? 1.f : 1.f - (t - kFadeFrom) / (1.f - kFadeFrom);
    const float a = std::clamp(fade, 0.f, 1.f);
    // Starts from the stored colours rather than the text's current ones, or each frame's fade
    // would multiply onto the last.
    engine::Color c = p.color, o = p.outline;
    c.a *= a;
    o.a *= a;
    text->color = c;
    text->outlineColor = o;
  }
  std::erase_if(popups_, [](const Popup& p) { return !p.object; });
}
