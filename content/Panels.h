// SPDX-License-Identifier: MIT
#pragma once
// The game screen's dialogs, all hidden at the start: pause (resume, settings, retry, home),
// settings (the sound switch), the puzzle win panel (score, best score, three stars; next,
// retry, home), the endless win panel (score; continue), the lose panel (retry, home), the
// level error panel (back to the map); and
// the full-screen fade cover with "FadeIn" and "FadeOut". Each dialog pops in over a dimmed
// backdrop when it is shown. Buttons call the screen's GameSceneController.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class UIText;
}

namespace content::panels {

struct Objects {
  engine::GameObject* pauseMenu = nullptr;
  engine::GameObject* optionMenu = nullptr;
  engine::GameObject* winMenu = nullptr;
  engine::GameObject* endlessWinMenu = nullptr;
  engine::GameObject* loseMenu = nullptr;
  engine::GameObject* levelErrorMenu = nullptr;
  engine::GameObject* fadeObject = nullptr;
  engine::GameObject* soundToggle = nullptr;  // the switch, with "OnGroup" and "OffGroup"
  std::vector<engine::GameObject*> starDisplay;
  engine::UIText* txtWinScore = nullptr;
  engine::UIText* txtWinHighScore = nullptr;
  engine::UIText* txtWinGems = nullptr;
  engine::UIText* txtWinNext = nullptr;
  engine::UIText* txtEndlessWinScore = nullptr;
  engine::UIText* txtEndlessWinHighScore = nullptr;
  engine::UIText* txtLoseTitle = nullptr;
  engine::UIText* txtLoseHint = nullptr;
  engine::UIText* txtLoseScore = nullptr;
  engine::GameObject* loseOutOfShotsTitle = nullptr;
  engine::GameObject* loseRibbon = nullptr;
  engine::UIText* txtLoseRibbon = nullptr;
  engine::UIText* txtLevelError = nullptr;
};

// A hidden dialog under `canvas`: a full-screen dimmed backdrop that takes every press, and
// the window (`art` at `size`, centred), which pops in whenever the dialog is shown. `root` is
// the dialog's object (shown and hidden); returns the window.
engine::GameObject* Dialog(engine::GameObject& canvas, const std::string& name, const char* art, engine::Vec2 size,
                           engine::GameObject*& root);
// The red ribbon across a window's top edge, with its title.
void Ribbon(engine::GameObject* window, const std::string& title, float windowWidth);

// The sound switch centred on `centre` of `parent`, an On/Off pill like the panel's other
// switches; every change applies and saves the setting, which `panel` (the panel the switch is
// shown on) shows on it each time it opens.
engine::GameObject* SoundSwitch(engine::GameObject* parent, engine::Vec2 centre, engine::GameObject& panel);
// The settings beside the sound switch, one row each from `y` down (reference units from the
// window's top): music and effects sliders, full screen, landing preview and reduce motion
// switches, with a SettingsPanel on `panel` that shows and saves them. Returns the y below.
float SettingsRows(engine::GameObject* window, engine::GameObject& panel, float y);
// A caption at the left of a settings row.
void SettingCaption(engine::GameObject* window, const char* name, const char* text, float y);

// Dialogs under `canvas`; the fade cover under `coverCanvas` (drawn over everything).
void Build(engine::GameObject& canvas, engine::GameObject& coverCanvas, Objects& out);

}  // namespace content::panels
