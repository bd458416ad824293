// SPDX-License-Identifier: MIT
#include "content/UiKit.h"

#include <utility>

#include "audio/AudioHelper.h"
#include "audio/BaseManager.h"
#include "audio/CustomToggle.h"
#include "engine/core/Engine.h"
#include "engine/render/UIButton.h"
#include "engine/render/UICanvas.h"
#include "engine/render/UIFocusRing.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UISlider.h"

namespace content::ui {

namespace {
// Over the dialogs (10), under the fade cover (100).
constexpr int kFocusCanvasOrder = 90;
constexpr engine::Color kCream = engine::Color::Hex(0xfff4d6);
// Outlines both HudNumber and Caption, so a change here alters the two together.
constexpr engine::Color kDarkWood = engine::Color::Hex(0x3b2414);
constexpr engine::Color kInk = engine::Color::Hex(0x5a3418);
}  // namespace

// Fields a style does not set keep TextStyle's defaults: bold, centred, with a soft black shadow.
// The styles below work the same way.
TextStyle HudNumber(float fontSize) {
  TextStyle s;
  s.fontSize = fontSize;
  s.color = kCream;
  s.outlineColor = kDarkWood;
  s.outlineWidth = 2.5f;
  return s;
}

TextStyle Caption(float fontSize) {
  TextStyle s;
  s.fontSize = fontSize;
  s.color = engine::Color::Hex(0xffe08a);
  s.outlineColor = kDarkWood;
  s.outlineWidth = 2.f;
  return s;
}

TextStyle PanelTitle(float fontSize) {
  TextStyle s;
  s.fontSize = fontSize;
  s.color = engine::Color::White();
  s.outlineColor = engine::Color::Hex(0x7a1414);
  s.outlineWidth = 3.f;
  return s;
}

TextStyle PanelText(float fontSize) {
  TextStyle s;
  s.fontSize = fontSize;
  s.color = kInk;
  s.outlineColor = engine::Color::Hex(0xfff8e6);
  s.outlineWidth = 2.f;
  // Overrides the default 35% black shadow; the other styles here keep it.
  s.shadowColor = engine::Color::Clear();
  return s;
}

TextStyle PanelNumber(float fontSize) {
  TextStyle s;
  s.fontSize = fontSize;
  s.color = engine::Color::Hex(0xffd54a);
  s.outlineColor = engine::Color::Hex(0x6b3a10);
  s.outlineWidth = 3.5f;
  return s;
}

TextStyle ButtonLabel(float fontSize) {
  TextStyle s;
  s.fontSize = fontSize;
  s.color = engine::Color::White();
  // Slightly transparent, so a little of the button's colour shows through the outline.
  s.outlineColor = engine::Color::Hex(0x1f3a12, 0.85f);
  s.outlineWidth = 2.5f;
  return s;
}

// The engine is reached through the parent, here and in the two functions below, so the parent
// must not be null.
engine::GameObject* Fill(engine::GameObject* parent, const std::string& name) {
  engine::GameObject* obj = parent->engine().CreateObject(name, parent);
  obj->AddComponent<engine::UIRect>()->SetFill();
  return obj;
}

engine::GameObject* AtTopLeft(engine::GameObject* parent, const std::string& name, engine::Vec2 topLeft,
                              engine::Vec2 size) {
  engine::GameObject* obj = parent->engine().CreateObject(name, parent);
  auto* rect = obj->AddComponent<engine::UIRect>();
  // The anchor is the parent's top-left corner in a space where y grows upwards.
  rect->anchorMin = rect->anchorMax = {0, 1};
  rect->pivot = {0, 1};
  // Callers measure y downwards, so it is negated: a topLeft of {5, 5} becomes {5, -5}.
  rect->anchoredPosition = {topLeft.x, -topLeft.y};
  rect->sizeDelta = size;
  return obj;
}

engine::GameObject* AtCentre(engine::GameObject* parent, const std::string& name, engine::Vec2 centre,
                             engine::Vec2 size) {
  engine::GameObject* obj = parent->engine().CreateObject(name, parent);
  auto* rect = obj->AddComponent<engine::UIRect>();
  rect->anchorMin = rect->anchorMax = {0, 1};
  // Only the pivot differs from AtTopLeft. A centre of {100, 40} with size {60, 20} covers x 70 to
  // 130 and y 30 to 50, measured down from the parent's top.
  rect->pivot = {0.5f, 0.5f};
  rect->anchoredPosition = {centre.x, -centre.y};
  rect->sizeDelta = size;
  return obj;
}

// Callers pass an empty Sprite for plain shapes and then set the colour, corner radius or outline
// width on the returned image.
engine::UIImage* AddImage(engine::GameObject* obj, const engine::Sprite& sprite) {
  auto* image = obj->AddComponent<engine::UIImage>();
  image->sprite = sprite;
  return image;
}

engine::UIText* AddText(engine::GameObject* obj, const std::string& text, const TextStyle& style) {
  auto* label = obj->AddComponent<engine::UIText>();
  label->text = text;
  label->fontSize = style.fontSize;
  label->color = style.color;
  label->alignment = style.alignment;
  label->bold = style.bold;
  label->outlineColor = style.outlineColor;
  label->outlineWidth = style.outlineWidth;
  label->shadowColor = style.shadowColor;
  // Fixed for all labels rather than part of TextStyle. Negative y puts the shadow below the text.
  label->shadowOffset = {0, -2};
  return label;
}

engine::UIImage* Image(engine::GameObject* parent, const std::string& name, const engine::Sprite& sprite,
                       engine::Vec2 centre, engine::Vec2 size) {
  return AddImage(AtCentre(parent, name, centre, size), sprite);
}

engine::UIText* Label(engine::GameObject* parent, const std::string& name, const std::string& text, engine::Vec2 centre,
                      engine::Vec2 size, const TextStyle& style) {
  return AddText(AtCentre(parent, name, centre, size), text, style);
}

std::function<void()> WithClick(std::function<void()> action) {
  // The action is moved into the closure, which then owns it for as long as the button keeps its
  // handler.
  return [action = std::move(action)] {
    // The registry is looked up at each press, so a button may be built before one exists. Without
    // a registry the click is silent but the action still runs.
    if (BaseManager* sounds = BaseManager::GetInstance()) AudioHelper::CreatePlayAudioObject(sounds->sfxButton, 1.f);
    // An empty action is allowed and skipped, since calling an empty std::function throws.
    if (action) action();
  };
}

engine::UIButton* IconButton(engine::GameObject* parent, const std::string& name, const engine::Sprite& sprite,
                             engine::Vec2 centre, float size, std::function<void()> onClick) {
  engine::GameObject* obj = AtCentre(parent, name, centre, {size, size});
  // The rectangle is square, so art of another shape is fitted into it instead of stretched.
  AddImage(obj, sprite)->preserveAspect = true;
  auto* button = obj->AddComponent<engine::UIButton>();
  button->onClick = WithClick(std::move(onClick));
  return button;
}

engine::UIButton* PillButton(engine::GameObject* parent, const std::string& name, const engine::Sprite& sprite,
                             const std::string& label, engine::Vec2 centre, engine::Vec2 size,
                             std::function<void()> onClick) {
  engine::GameObject* obj = AtCentre(parent, name, centre, size);
  AddImage(obj, sprite);
  // The pill's label sits a little above its middle, clear of the darker lip (centre at
  // y 36 of 80 in the art).
  engine::GameObject* text = Fill(obj, "Label");
  // The lift is a twentieth of the height: 4 units on a pill 80 tall. It is positive for up,
  // because this sets the rectangle directly, without the sign change AtCentre makes.
  text->GetComponent<engine::UIRect>()->anchoredPosition = {0, size.y * (40.f - 36.f) / 80.f};
  // The text scales with the pill: a height of 80 gives a font size of 28.8.
  AddText(text, label, ButtonLabel(size.y * 0.36f));
  auto* button = obj->AddComponent<engine::UIButton>();
  button->onClick = WithClick(std::move(onClick));
  return button;
}

engine::UIFocusRing* FocusRing(engine::Engine& e, bool needsScope) {
  engine::GameObject* canvas = e.CreateObject("FocusCanvas");
  canvas->AddComponent<engine::UICanvas>()->sortingOrder = kFocusCanvasOrder;
  engine::GameObject* ringObject = Fill(canvas, "Ring");
  // A dark band with a bright one inside it: it reads on parchment and on every candy colour.
  engine::UIImage* picture = AddImage(ringObject, engine::Sprite());
  picture->color = engine::Color::Hex(0x5a2d0c);
  picture->cornerRadius = 18;
  picture->outlineWidth = 7;
  engine::GameObject* inner = Fill(ringObject, "Inner");
  // With an inset of 2 and a width of 3, the bright line takes up 5 of the dark band's 7 units, so
  // dark shows on both sides of it.
  inner->GetComponent<engine::UIRect>()->SetFill(2, 2, 2, 2);
  engine::UIImage* bright = AddImage(inner, engine::Sprite());
  bright->color = engine::Color::Hex(0xffe14d);
  bright->outlineWidth = 3;
  ringObject->SetActive(false);
  // The component sits on the canvas because the ring's own object has just been made inactive;
  // the canvas stays active.
  auto* ring = canvas->AddComponent<engine::UIFocusRing>();
  ring->ring = picture;
  ring->needsScope = needsScope;
  return ring;
}

engine::UIImage* LoadingBar(engine::GameObject* parent, engine::Vec2 centre, engine::Vec2 size) {
  engine::GameObject* frame = AtCentre(parent, "BarFrame", centre, size);
  AddImage(frame, engine::Sprite("starbar_frame"));
  // The fill covers the frame's inner track (5, 5) 290 x 14 of 300 x 24.
  const float sx = size.x / 300, sy = size.y / 24;
  // The art's numbers are scaled to the requested size: at {600, 48} both factors are 2, so the
  // track starts at {10, 10} and measures 580 x 28.
  engine::GameObject* track = AtTopLeft(frame, "Fill", {5 * sx, 5 * sy}, {290 * sx, 14 * sy});
  engine::UIImage* fill = AddImage(track, engine::Sprite("starbar_fill"));
  fill->fillMethod = engine::UIImage::FillMethod::Horizontal;
  fill->fillAmount = 0;
  // Returns the fill, not the frame, so the caller can drive progress through fillAmount.
  return fill;
}

engine::UISlider* Slider(engine::GameObject* parent, const std::string& name, engine::Vec2 centre, engine::Vec2 size) {
  engine::GameObject* track = AtCentre(parent, name, centre, size);
  engine::UIImage* back = AddImage(track, engine::Sprite());
  back->color = engine::Color::Hex(0x6b4423, 0.55f);
  // Half the height as radius makes the ends fully round: 10 for a track 20 tall.
  back->cornerRadius = size.y / 2;
  engine::UIImage* fill = AddImage(Fill(track, "Fill"), engine::Sprite());
  fill->color = engine::Color::Hex(0x5cc83a);
  fill->cornerRadius = size.y / 2;
  fill->fillMethod = engine::UIImage::FillMethod::Horizontal;
  const float knob = size.y * 2.f;
  // Starts centred on the track's left end. On a track 20 tall the knob is 40 across and reaches
  // 10 beyond it above and below.
  engine::GameObject* handle = AtCentre(track, "Handle", {0, size.y / 2}, {knob, knob});
  engine::UIImage* handlePicture = AddImage(handle, engine::Sprite());
  handlePicture->color = engine::Color::Hex(0xfff8e6);
  handlePicture->cornerRadius = knob / 2;
  engine::UIImage* rim = AddImage(Fill(handle, "Rim"), engine::Sprite());
  rim->color = engine::Color::Hex(0x8a5a2b);
  rim->cornerRadius = knob / 2;
  rim->outlineWidth = 3;
  // The handle and the track both take the press: the button's rectangle is the track's, a
  // little taller for a finger.
  track->AddComponent<engine::UIButton>();
  // No starting value is set here; one that matters has to come from the caller.
  auto* slider = track->AddComponent<engine::UISlider>();
  slider->fill = fill;
  slider->handle = handle->GetComponent<engine::UIRect>();
  return slider;
}

CustomToggle* OnOffSwitch(engine::GameObject* parent, const std::string& name, engine::Vec2 centre, engine::Vec2 size) {
  engine::GameObject* obj = AtCentre(parent, name, centre, size);
  // Capturing by reference is enough because this lambda is only called before the function
  // returns. The click handler further down outlives the call, so it captures by value.
  auto group = [&](const char* groupName, const char* art, const char* text, bool shown) {
    engine::GameObject* g = Fill(obj, groupName);
    AddImage(g, engine::Sprite(art));
    engine::GameObject* label = Fill(g, "Label");
    // The same lift as in PillButton, so the text clears the lip of the pill art.
    label->GetComponent<engine::UIRect>()->anchoredPosition = {0, size.y * (40.f - 36.f) / 80.f};
    AddText(label, text, ButtonLabel(size.y * 0.42f));
    g->SetActive(shown);
    return g;
  };
  auto* toggle = obj->AddComponent<CustomToggle>();
  toggle->OnGroup = group("OnGroup", "btn_green", "On", true);
  toggle->OffGroup = group("OffGroup", "btn_grey", "Off", false);
  // Must agree with the flags passed above, where the On group starts shown and the Off group
  // hidden.
  toggle->toggleState = true;
  // The handler keeps an engine::Ref rather than the raw pointer and tests it at each press, so an
  // empty one skips the flip.
  engine::Ref<CustomToggle> flip = toggle;
  // The click is started before the flip, so a press that changes the sound setting starts its
  // click under the old one.
  obj->AddComponent<engine::UIButton>()->onClick = WithClick([flip] {
    if (flip) flip->Toggle();
  });
  return toggle;
}

}  // namespace content::ui
