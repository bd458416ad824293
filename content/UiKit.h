// SPDX-License-Identifier: MIT
#pragma once
// Small builders for the screens' UI: rectangles placed the way the art describes them (from
// the parent's top-left corner, y down), pictures, outlined labels and buttons that click.
// They only make objects and set fields; layout numbers come from the callers.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/UIText.h"

namespace engine {
class Engine;
class UIRect;
class UIImage;
class UIButton;
class UIFocusRing;
class UISlider;
}  // namespace engine
class CustomToggle;

namespace content::ui {

// The look of a label. Every label of the game has an outline so it reads on any backdrop.
struct TextStyle {
  float fontSize = 28;
  engine::Color color = engine::Color::White();
  engine::Color outlineColor = engine::Color::Hex(0x3b2414);
  float outlineWidth = 2.5f;
  bool bold = true;
  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
  engine::Color shadowColor = engine::Color::Hex(0x000000, 0.35f);
};

// Styles shared by the screens.
TextStyle HudNumber(float fontSize);    // light cream digits on the dark plaques
TextStyle Caption(float fontSize);      // small captions on the plaques and panels
TextStyle PanelTitle(float fontSize);   // white on a ribbon
TextStyle PanelText(float fontSize);    // dark brown on parchment
TextStyle PanelNumber(float fontSize);  // the big numbers of the win panels
TextStyle ButtonLabel(float fontSize);  // white on a candy button

// An empty UI object filling its parent (a container).
engine::GameObject* Fill(engine::GameObject* parent, const std::string& name);
// A UI object whose top-left corner sits at `topLeft` from the parent's top-left.
engine::GameObject* AtTopLeft(engine::GameObject* parent, const std::string& name, engine::Vec2 topLeft,
                              engine::Vec2 size);
// A UI object centred on `centre`, measured from the parent's top-left.
engine::GameObject* AtCentre(engine::GameObject* parent, const std::string& name, engine::Vec2 centre,
                             engine::Vec2 size);

// A picture on an object made by the functions above (or any UI object).
engine::UIImage* AddImage(engine::GameObject* obj, const engine::Sprite& sprite);
engine::UIText* AddText(engine::GameObject* obj, const std::string& text, const TextStyle& style);

engine::UIImage* Image(engine::GameObject* parent, const std::string& name, const engine::Sprite& sprite,
                       engine::Vec2 centre, engine::Vec2 size);
engine::UIText* Label(engine::GameObject* parent, const std::string& name, const std::string& text, engine::Vec2 centre,
                      engine::Vec2 size, const TextStyle& style);

// A round icon button (or any picture button) that plays the button click, then `onClick`.
engine::UIButton* IconButton(engine::GameObject* parent, const std::string& name, const engine::Sprite& sprite,
                             engine::Vec2 centre, float size, std::function<void()> onClick);
// A candy pill with a label.
engine::UIButton* PillButton(engine::GameObject* parent, const std::string& name, const engine::Sprite& sprite,
                             const std::string& label, engine::Vec2 centre, engine::Vec2 size,
                             std::function<void()> onClick);

// The screen's keyboard and pad focus ring, on a canvas of its own over the dialogs (under the
// fade cover). `needsScope`: idle until a dialog (a UIFocusScope) is shown.
engine::UIFocusRing* FocusRing(engine::Engine& e, bool needsScope);

// A loading bar: the star bar's frame with its fill growing from the left (fillAmount 0..1).
engine::UIImage* LoadingBar(engine::GameObject* parent, engine::Vec2 centre, engine::Vec2 size);

// A volume slider: a rounded track, its fill and a round handle; 0..1.
engine::UISlider* Slider(engine::GameObject* parent, const std::string& name, engine::Vec2 centre, engine::Vec2 size);
// An on/off switch: a green "On" pill or a grey "Off" one; pressing it flips it and tells
// its listeners (CustomToggle::toggleDelegate).
CustomToggle* OnOffSwitch(engine::GameObject* parent, const std::string& name, engine::Vec2 centre, engine::Vec2 size);

// Wraps an action so it plays the button click first.
std::function<void()> WithClick(std::function<void()> action);

}  // namespace content::ui
