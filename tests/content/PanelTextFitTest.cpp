// SPDX-License-Identifier: MIT
// Every panel's texts at the small and the large window: each line stays inside its panel's
// frame, with the texts the game writes into them at their longest.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/GlobalData.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Screen.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "content/Scenes.h"
#include "gameplay/DefeatLine.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "menus/LeaderboardPanel.h"
#include "tests/content/ContentFixture.h"

namespace {

// How far in from a panel's edge its frame runs, in reference units (the parchment's border).
constexpr float kFrameInset = 16;

// The parameter is the window's width in pixels; the tests take a height of 16/9 of it, so 540
// gives 960 and 1080 gives 1920. CheckEveryPanel opens the dialogs and reports what Overflowing
// finds in them.
class PanelTextFitTest : public contenttest::ContentTest, public ::testing::WithParamInterface<int> {
 protected:
  // The texts under `window` that leave its frame, one line each.
  std::vector<std::string> Overflowing(const engine::GameObject& window) {
    std::vector<std::string> out;
    const auto* frameRect = window.GetComponent<engine::UIRect>();
    // Without a rectangle there is no frame to measure against, so the window yields no entries.
    if (!frameRect) return out;
    // Turns reference units into pixels: 1 at a height of 960 and 2 at 1920, where the frame inset
    // grows from 16 to 32 pixels.
    const float s = static_cast<float>(engine().screen().windowHeight) / 960.f;
    const engine::Rect frame = frameRect->GetScreenRect();
    const float left = frame.x + kFrameInset * s, right = frame.x + frame.w - kFrameInset * s;
    std::vector<engine::UIText*> texts;
    window.GetComponentsInChildren(texts);
    for (const engine::UIText* t : texts) {
      if (t->text.empty()) continue;
      const auto* rect = t->gameObject()->GetComponent<engine::UIRect>();
      if (!rect) continue;
      // Glyphs are measured at the scaled size, rounded to whole pixels and kept at 1 or more.
      TTF_Font* face = fonts_.Face(t->bold, std::max(1, static_cast<int>(std::lround(t->fontSize * s))));
      if (!face) continue;
      int widest = 0;
      std::istringstream lines(t->text);
      // SDL_ttf measures a single line here, so the text is split at its line breaks and the
      // widest line counts.
      for (std::string line; std::getline(lines, line);) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(face, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
      }
      const engine::Rect r = rect->GetScreenRect();
      float w = static_cast<float>(widest) + 2 * t->outlineWidth * s;
      // Wrapped text breaks at its own rectangle, so a 700 pixel line in a 400 pixel rectangle
      // counts as 400.
      if (t->wrap) w = std::min(w, r.w);
      // Centred unless the switch says otherwise. A 240 pixel line in a rectangle at 100, 200
      // wide, starts at 80 when centred, 100 when left aligned and 60 when right aligned.
      float x = r.x + (r.w - w) / 2;
      switch (t->alignment) {
        case engine::TextAnchor::UpperLeft:
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::LowerLeft: x = r.x; break;
        case engine::TextAnchor::UpperRight:
        case engine::TextAnchor::MiddleRight:
        case engine::TextAnchor::LowerRight: x = r.x + r.w - w; break;
        default: break;
      }
      // Half a pixel of slack keeps rounding from being reported as overflow.
      if (x < left - 0.5f || x + w > right + 0.5f)
        out.push_back(t->gameObject()->name + ": \"" + t->text + "\" spans " + std::to_string(x) + ".." +
                      std::to_string(x + w) + " in a frame of " + std::to_string(left) + ".." + std::to_string(right));
    }
    return out;
  }

  // Every dialog of the screen (a "Window" under a dialog's root), opened in turn and checked
  // once it has popped in; `fill` writes the game's own texts into the one it names.
  void CheckEveryPanel(const std::function<void(const std::string& dialog, int variant)>& fill = {}, int variants = 1) {
    // The search includes inactive objects, since dialogs are normally hidden until opened.
    std::vector<engine::UIRect*> rects = engine().FindObjectsOfType<engine::UIRect>(true);
    int checked = 0;
    for (engine::UIRect* rect : rects) {
      engine::GameObject* window = rect->gameObject();
      if (window->name != "Window" || !window->parent()) continue;
      engine::GameObject* dialog = window->parent();
      const bool wasShown = dialog->activeSelf();
      dialog->SetActive(true);
      // Without fill one pass is enough. With it, each dialog is checked once per variant,
      // including those fill leaves alone.
      for (int v = 0; v < (fill ? variants : 1); ++v) {
        if (fill) fill(dialog->name, v);
        Step(40);  // popped in
        for (const std::string& o : Overflowing(*window)) ADD_FAILURE() << dialog->name << " at " << GetParam() << ": " << o;
      }
      // Put back as found, so that one dialog's state does not carry over into the check of the
      // next.
      dialog->SetActive(wasShown);
      ++checked;
    }
    // Guards against passing with nothing checked, for instance if the windows were renamed: at
    // least three must be found.
    EXPECT_GT(checked, 2);
  }

  engine::FontLibrary fonts_;
};

TEST_P(PanelTextFitTest, TheGameScreensPanels) {
  // The window gets its size before the scene is built. Multiplying before dividing keeps the
  // height exact: 540 * 16 / 9 is 8640 / 9, or 960.
  engine().screen().Resize(GetParam(), GetParam() * 16 / 9);
  OpenGameScene(1);
  Step(2);
  // Six entries, matching both the variant count passed below and the modulus that picks a line.
  const DefeatLine lines[] = {DefeatLine::Puzzle(0, 3), DefeatLine::Puzzle(2, 3), DefeatLine::Puzzle(1, 5),
                              DefeatLine::Puzzle(3, 7), DefeatLine::Endless(30, true), DefeatLine::Endless(30, false)};
  CheckEveryPanel(
      [&](const std::string& dialog, int v) {
        if (dialog != "LoseMenu") return;
        const DefeatLine& line = lines[v % 6];
        controller->parts.panels.txtLoseTitle->text = line.title;
        controller->parts.panels.txtLoseHint->text = line.hint;
        controller->parts.panels.txtLoseScore->text = "Score: 123456789";
      },
      6);
}

TEST_P(PanelTextFitTest, TheHomeScreensPanels) {
  engine().screen().Resize(GetParam(), GetParam() * 16 / 9);
  GlobalData::LoadLevelData();
  // This test does not go through OpenGameScene, so it sees to the level data and scenes itself,
  // and registers the scenes only if they are not there yet.
  if (!engine().HasScene("HomeScene")) content::RegisterScenes(engine());
  engine().LoadSceneImmediately("HomeScene");
  Step(2);
  CheckEveryPanel([&](const std::string& dialog, int) {
    if (dialog != "LeaderboardPanel") return;
    // The ranking at its widest.
    auto* board = engine().FindObjectOfType<LeaderboardPanel>(true);
    // A failure here leaves only this lambda; the panel is still measured with the texts it has.
    ASSERT_NE(board, nullptr);
    for (auto* rows : {&board->endlessRows, &board->levelRows})
      for (LeaderboardPanel::Row& row : *rows) {
        row.caption->text = rows == &board->levelRows ? "Level 50" : "3.";
        row.score->text = "123456789";
        row.date->text = "2027-12-28";
      }
    board->levelsHeading->text = "Levels  150 / 150 stars";
    // The panel's own function composes the sentence, so its real wording is measured with
    // nine-digit scores.
    board->newestLine->text = LeaderboardPanel::NewestLine(LeaderboardPanel::Result{true, 0, 123456789},
                                                           std::vector<LeaderboardEntry>(22, {999999999, ""}), 0);
    board->emptyText->text = LeaderboardPanel::kEmpty;
  });
}

INSTANTIATE_TEST_SUITE_P(Windows, PanelTextFitTest, ::testing::Values(540, 1080));

}  // namespace
