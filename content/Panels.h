#pragma once
// The game screen's dialogs, all hidden at the start: pause (resume, settings, retry, home),
// settings (the sound switch), the puzzle win panel (score, best score, three stars; next,
// retry, home), the endless win panel (score; continue), the lose panel (retry, home), the
// level error panel (back to the map); and
// the full-screen fade cover with "FadeIn" and "FadeOut". Each dialog pops in over a dimmed
// backdrop when it is shown. Buttons call the screen's GameSceneController.
#include <vector>

#include "engine/core/GameObject.h"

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
  engine::UIText* txtEndlessWinScore = nullptr;
  engine::UIText* txtLoseTitle = nullptr;
  engine::UIText* txtLoseHint = nullptr;
  engine::UIText* txtLevelError = nullptr;
};

// Dialogs under `canvas`; the fade cover under `coverCanvas` (drawn over everything).
void Build(engine::GameObject& canvas, engine::GameObject& coverCanvas, Objects& out);

}  // namespace content::panels
