// SPDX-License-Identifier: MIT
#include "content/Panels.h"

#include <functional>
#include <string>

#include "audio/CustomToggle.h"
#include "audio/GameAudioSetting.h"
#include "content/Clips.h"
#include "content/Layout.h"
#include "content/Operations.h"
#include "content/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/UIButton.h"
#include "engine/render/UIFocusRing.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UISlider.h"
#include "engine/render/UIText.h"
#include "gameplay/GameSceneController.h"
#include "menus/AmbientMotion.h"
#include "menus/SettingsPanel.h"
#include "services/SdkManager.h"

namespace content::panels {

using namespace layout;
using engine::Sprite;
using engine::Vec2;

namespace {

// Every button reaches the screen's controls as they are when it is pressed.
std::function<void()> Call(void (GameSceneController::*operation)()) {
  // Only the member pointer is captured; the controller is looked up at each press, so a button
  // never holds on to one that is gone. With no controller in the scene the press does nothing.
  return [operation] {
    if (GameSceneController* controls = engine::FindObjectOfType<GameSceneController>(true)) (controls->*operation)();
  };
}

}  // namespace

// A hidden dialog: a full-screen dimmed backdrop that takes every press, and the window,
// which pops in whenever the dialog is shown. Returns the window.
engine::GameObject* Dialog(engine::GameObject& canvas, const std::string& name, const char* art, Vec2 size,
                           engine::GameObject*& root) {
  // The caller gets two objects: root, through the reference, is what is shown and hidden, and the
  // returned window is the parent for the contents. Everything placed on the window is measured
  // from its top-left corner.
  root = ui::Fill(&canvas, name);
  engine::UIImage* backdrop = ui::AddImage(ui::Fill(root, "Backdrop"), Sprite());
  backdrop->color = engine::Color::Hex(0x0a1020, kBackdropAlpha);
  backdrop->raycastTarget = true;
  engine::GameObject* window = ui::AtCentre(root, "Window", {270, kPanelCentreY}, size);
  ui::AddImage(window, Sprite(art));
  auto* anim = root->AddComponent<engine::Animator>();
  anim->AddState("Show", clips::PanelShow());
  anim->SetDefaultState("Show");
  // While shown, the keys and the pad move among this dialog's buttons only.
  root->AddComponent<engine::UIFocusScope>();
  // Builders fill the window after this point, so their controls are created under an inactive
  // root. To show the dialog, activate root; the window itself is never switched off here.
  root->SetActive(false);
  return window;
}

// The red ribbon across a window's top edge, with its title.
void Ribbon(engine::GameObject* window, const std::string& title, float windowWidth) {
  // The ribbon is centred 30 below the window's top edge. In its own coordinates the title sits at
  // y 37, the middle of the text area (12 + 62) / 2, with a box 50 high to match.
  engine::GameObject* ribbon = ui::AtCentre(window, "Ribbon", {windowWidth / 2, 30}, kRibbonSize);
  ui::AddImage(ribbon, Sprite("ribbon"));
  // The ribbon's text area is y 12-62 of 90.
  ui::Label(ribbon, "Title", title, {kRibbonSize.x / 2, 37}, {240, 50}, ui::PanelTitle(34));
}

void SettingCaption(engine::GameObject* window, const char* name, const char* text, float y) {
  // The caption's box ends short of the controls (their left edge is 60 left of their centre),
  // and the longest caption ("Landing preview") fits it with room to spare.
  constexpr float kCaptionWidth = kSettingsControlX - 60 - 12 - kSettingsCaptionX;
  // Labels are placed by their centre, so half the width is added to kSettingsCaptionX. Together
  // with the left alignment this starts every caption at the same x, whatever its length.
  ui::TextStyle style = ui::PanelText(24);
  style.alignment = engine::TextAnchor::MiddleLeft;
  ui::Label(window, name, text, {kSettingsCaptionX + kCaptionWidth / 2, y}, {kCaptionWidth, 44}, style);
}

// Lays out five rows, two sliders and three switches, starting at y, and returns the y of the row
// after them: the first row's y plus five steps. The controls go on the window, while the
// SettingsPanel that refers to them goes on panel.
float SettingsRows(engine::GameObject* window, engine::GameObject& panel, float y) {
  auto* settings = panel.AddComponent<SettingsPanel>();
  SettingCaption(window, "MusicCaption", "Music", y);
  settings->musicSlider = ui::Slider(window, "MusicVolume", {kSettingsControlX, y}, kSettingsSliderSize);
  y += kSettingsRowStep;
  SettingCaption(window, "EffectsCaption", "Effects", y);
  settings->effectsSlider = ui::Slider(window, "EffectsVolume", {kSettingsControlX, y}, kSettingsSliderSize);
  // Each entry makes one row, top to bottom. The last column is a pointer to the SettingsPanel
  // member that receives the switch, so a new entry needs a member there and an operation name.
  const struct {
    const char* name;
    const char* caption;
    const char* operation;
    engine::Ref<CustomToggle> SettingsPanel::*toggle;
  } switches[] = {
      {"FullScreen", "Full screen", ops::kToggleFullScreen, &SettingsPanel::fullScreenToggle},
      {"LandingPreview", "Landing preview", ops::kToggleLandingPreview, &SettingsPanel::previewToggle},
      {"ReduceMotion", "Reduce motion", ops::kToggleReduceMotion, &SettingsPanel::reduceMotionToggle},
  };
  for (const auto& sw : switches) {
    // The step comes before the row is built because y still stands on the effects row when the
    // loop begins.
    y += kSettingsRowStep;
    SettingCaption(window, (std::string(sw.name) + "Caption").c_str(), sw.caption, y);
    CustomToggle* toggle = ui::OnOffSwitch(window, sw.name, {kSettingsControlX, y}, kSettingsSwitchSize);
    ops::Bind(toggle->gameObject()->GetComponent<engine::UIButton>(), sw.operation);
    // Writes the switch into whichever SettingsPanel field the table entry points at; a switch
    // left out of the table would leave its field unset.
    settings->*sw.toggle = toggle;
  }
  return y + kSettingsRowStep;
}

// Unlike the switches in SettingsRows, this one is tied to the audio setting directly and belongs
// to a GameAudioSetting on panel. It returns the switch's object, which BuildSettings hands out as
// soundToggle.
engine::GameObject* SoundSwitch(engine::GameObject* parent, Vec2 centre, engine::GameObject& panel) {
  // The same On/Off pill as the panel's other switches.
  CustomToggle* sw = ui::OnOffSwitch(parent, "SoundToggle", centre, kSettingsSwitchSize);
  // Added to the list of handlers, so whatever is already registered on the switch keeps being
  // called.
  sw->toggleDelegate.push_back(&GameAudioSetting::SetAudioEnable);
  ops::Bind(sw->gameObject()->GetComponent<engine::UIButton>(), ops::kToggle);
  panel.AddComponent<GameAudioSetting>()->CustomSoundToggle = sw;
  return sw->gameObject();
}

namespace {

// The button the keys and the pad start on when the dialog shows.
engine::UIButton* FirstFocus(engine::GameObject* root, engine::UIButton* button) {
  // The scope is the one Dialog puts on the root; on a root without one the button is returned
  // unchanged. With a scope present, button must not be null, and Bind would pass a null on to
  // here.
  if (auto* scope = root->GetComponent<engine::UIFocusScope>()) scope->firstFocus = button->gameObject();
  return button;
}

void BuildPause(engine::GameObject& canvas, Objects& out) {
  // Dialog sets out.pauseMenu, so it has to run before FirstFocus uses that root below. The other
  // builders rely on the same order.
  engine::GameObject* w = Dialog(canvas, "PauseMenu", "panel_small", kSmallPanelSize, out.pauseMenu);
  Ribbon(w, "Paused", kSmallPanelSize.x);
  // Resume runs PauseGame; there is no separate operation for resuming, so a script leaves the
  // pause menu by pressing that name.
  FirstFocus(out.pauseMenu, ops::Bind(ui::PillButton(w, "Resume", Sprite("btn_green"), "Resume", {210, 150}, {230, 82},
                                                     Call(&GameSceneController::PauseGame)),
                                      ops::kPauseGame));
  constexpr float kRowY = 244;
  constexpr float kIcon = 74;
  // The three icons stand 92 apart (118, 210, 302) with the middle one under Resume. At 74 wide
  // that leaves gaps of 18, so a larger kIcon needs wider spacing.
  ops::Bind(ui::IconButton(w, "Settings", Sprite("icon_settings"), {118, kRowY}, kIcon,
                           Call(&GameSceneController::OpenSetting)),
            ops::kOpenSetting);
  ops::Bind(
      ui::IconButton(w, "Retry", Sprite("icon_retry"), {210, kRowY}, kIcon, Call(&GameSceneController::RestartLevel)),
      ops::kRestartLevel);
  ops::Bind(
      ui::IconButton(w, "Home", Sprite("icon_home"), {302, kRowY}, kIcon, Call(&GameSceneController::GoToHomeScene)),
      ops::kGoToHomeScene);
}

void BuildSettings(engine::GameObject& canvas, Objects& out) {
  engine::GameObject* w = Dialog(canvas, "OptionMenu", "panel", kSettingsPanelSize, out.optionMenu);
  Ribbon(w, "Settings", kSettingsPanelSize.x);
  // The switch: its on and off pictures are its two groups; every change applies and saves
  // the setting, which is shown on it each time the panel opens.
  SettingCaption(w, "SoundCaption", "Sound", kSettingsFirstRowY);
  out.soundToggle = SoundSwitch(w, {kSettingsControlX, kSettingsFirstRowY}, *out.optionMenu);
  // Sound takes the first row, so these rows begin one step lower and the last switch lands five
  // steps below Sound. The returned y is not used: Back has its own fixed kSettingsBackY, which
  // must be checked whenever a row is added.
  SettingsRows(w, *out.optionMenu, kSettingsFirstRowY + kSettingsRowStep);
  ops::Bind(ui::PillButton(w, "Back", Sprite("btn_blue"), "Back", {kSettingsPanelSize.x / 2, kSettingsBackY}, {200, 76},
                           Call(&GameSceneController::CloseSetting)),
            ops::kCloseSetting);
}

// A small round button beside the score that shares the challenge text.
void ShareButton(engine::GameObject* window, Vec2 centre) {
  ops::Bind(ui::IconButton(window, "Share", Sprite("icon_share"), centre, 60,
                           [] {
                             // The manager is looked up at the press; if there is none, the button
                             // does nothing.
                             if (SdkManager* sdk = SdkManager::instance()) sdk->ShareText();
                           }),
            ops::kShareText);
}

void BuildWin(engine::GameObject& canvas, Objects& out) {
  engine::GameObject* w = Dialog(canvas, "WinMenu", "panel", kPanelSize, out.winMenu);
  ui::Image(w, "Title", Sprite("win_title"), {kPanelSize.x / 2, 42}, kTitleSize);

  // Three sockets; the stars won pop into them one after another.
  const Vec2 at[3] = {{128, 190}, {230, 166}, {332, 190}};
  // The middle star is larger than its neighbours, 126 against 104, and its centre is 24 higher.
  // Sockets and stars read the same two tables, so each star covers its socket exactly.
  const float size[3] = {104, 126, 104};
  for (int i = 0; i < 3; ++i)
    ui::Image(w, "Socket" + std::to_string(i + 1), Sprite("star_off"), at[i], {size[i], size[i]});
  // A second loop, so that all three sockets are created before the first star.
  for (int i = 0; i < 3; ++i) {
    engine::UIImage* star = ui::Image(w, "Star" + std::to_string(i + 1), Sprite("star_on"), at[i], {size[i], size[i]});
    auto* anim = star->gameObject()->AddComponent<engine::Animator>();
    // The clip is made from the star's index, which is what lets the three pops differ in timing.
    // Pop then hands over to Shine.
    anim->AddState("Pop", clips::StarPop(i));
    anim->AddState("Shine", clips::StarShine());
    anim->AddExitTransition("Pop", "Shine");
    anim->SetDefaultState("Pop");
    // Only Shine is named as ambient motion; Pop is left out, since it belongs to the award
    // itself.
    star->gameObject()->AddComponent<AmbientMotion>()->states = {"Shine"};
    // Until a star is activated, its socket shows in its place. They are stored from left to
    // right, so starDisplay[0] is the left one; because they are appended, building twice into the
    // same Objects would leave six entries.
    star->gameObject()->SetActive(false);
    out.starDisplay.push_back(star->gameObject());
  }

  ui::Label(w, "ScoreCaption", "SCORE", {230, 262}, {200, 30}, ui::PanelText(22));
  // The texts given here are only starting values; the labels are handed out so the real score and
  // best can be written into them.
  out.txtWinScore = ui::Label(w, "Score", "0", {230, 300}, {340, 56}, ui::PanelNumber(46));
  ui::Label(w, "BestCaption", "BEST", {230, 342}, {200, 26}, ui::PanelText(18));
  out.txtWinHighScore = ui::Label(w, "Best", "0", {230, 368}, {300, 34}, ui::PanelText(26));
  // The gems the win pays, counted up once the panel is open, and what the next level asks.
  ui::Image(w, "GemIcon", Sprite("gem"), {196, 406}, {34, 34});
  ui::TextStyle gems = ui::PanelNumber(30);
  // The box runs from x 206 to 346, so with left alignment the number starts beside the gem and
  // grows to the right, and the icon need not move as digits are added.
  gems.alignment = engine::TextAnchor::MiddleLeft;
  out.txtWinGems = ui::Label(w, "Gems", "+0", {276, 406}, {140, 38}, gems);
  out.txtWinNext = ui::Label(w, "NextLevelLine", "", {230, 440}, {390, 26}, ui::PanelText(17));

  constexpr float kRowY = 490;
  ops::Bind(ui::IconButton(w, "Home", Sprite("icon_home"), {122, kRowY}, kRoundButton,
                           Call(&GameSceneController::GoToHomeScene)),
            ops::kGoToHomeScene);
  ops::Bind(ui::IconButton(w, "Retry", Sprite("icon_retry"), {214, kRowY}, kRoundButton,
                           Call(&GameSceneController::RestartLevel)),
            ops::kRestartLevel);
  // The keys and the pad start on Next, so confirming at once goes on to the next level rather
  // than home.
  FirstFocus(out.winMenu, ops::Bind(ui::PillButton(w, "Next", Sprite("btn_green"), "Next", {332, kRowY}, {150, 72},
                                                   Call(&GameSceneController::NextLevel)),
                                    ops::kNextLevel));
  ShareButton(w, {390, 312});
}

// A simpler panel than BuildWin: one star that is always visible and shines from the start, with
// no sockets and no entry in starDisplay, since an endless stage has no star count to show here.
void BuildEndlessWin(engine::GameObject& canvas, Objects& out) {
  engine::GameObject* w = Dialog(canvas, "EndlessWinMenu", "panel", kPanelSize, out.endlessWinMenu);
  Ribbon(w, "Stage Clear!", kPanelSize.x);
  engine::UIImage* star = ui::Image(w, "Star", Sprite("star_on"), {230, 188}, {150, 150});
  auto* anim = star->gameObject()->AddComponent<engine::Animator>();
  anim->AddState("Shine", clips::StarShine());
  anim->SetDefaultState("Shine");
  star->gameObject()->AddComponent<AmbientMotion>()->states = {"Shine"};
  ui::Label(w, "ScoreCaption", "SCORE", {230, 290}, {200, 30}, ui::PanelText(22));
  out.txtEndlessWinScore = ui::Label(w, "Score", "0", {230, 330}, {340, 56}, ui::PanelNumber(46));
  ui::Label(w, "BestCaption", "BEST", {230, 370}, {200, 26}, ui::PanelText(18));
  out.txtEndlessWinHighScore = ui::Label(w, "Best", "0", {230, 398}, {300, 36}, ui::PanelText(28));
  // Continue shares NextLevel with the win panel's Next, both as the call and as the bound name,
  // so one name moves on in either mode.
  ops::Bind(ui::PillButton(w, "Next", Sprite("btn_green"), "Continue", {230, 470}, {240, 84},
                           Call(&GameSceneController::NextLevel)),
            ops::kNextLevel);
  ShareButton(w, {386, 330});
}

void BuildLose(engine::GameObject& canvas, Objects& out) {
  engine::GameObject* w = Dialog(canvas, "LoseMenu", "panel", kPanelSize, out.loseMenu);
  // The picture is handed out as an object because it takes turns with the ribbon built below. At
  // first the picture is visible and the ribbon hidden; whoever shows one must hide the other, as
  // they occupy the same place.
  out.loseOutOfShotsTitle = ui::Image(w, "Title", Sprite("lose_title"), {kPanelSize.x / 2, 42}, kTitleSize)->gameObject();
  // What else ends an endless game says so on a ribbon, in place of the picture.
  engine::GameObject* ribbon = ui::AtCentre(w, "Ribbon", {kPanelSize.x / 2, 30}, kRibbonSize);
  ui::AddImage(ribbon, Sprite("ribbon"));
  // Built by hand with the same measures as Ribbon(), which returns nothing, because both the
  // title label and the ribbon object are needed later. A change to the ribbon's look has to be
  // made in both places.
  out.txtLoseRibbon = ui::Label(ribbon, "Title", "Game Over", {kRibbonSize.x / 2, 37}, {240, 50}, ui::PanelTitle(34));
  ribbon->SetActive(false);
  out.loseRibbon = ribbon;
  // A squirrel still shut in its bubble, bobbing gently.
  engine::UIImage* ring = ui::Image(w, "Picture", Sprite("ring_02"), {230, 196}, {132, 132});
  // As a child filling the ring, the squirrel keeps to the ring's place and size.
  ui::AddImage(ui::Fill(ring->gameObject(), "Squirrel"), Sprite("squirrel_in_bubble"));
  auto* bob = ring->gameObject()->AddComponent<engine::Animator>();
  bob->AddState("Idle", clips::RingSquirrelIdle());
  bob->SetDefaultState("Idle");
  ring->gameObject()->AddComponent<AmbientMotion>()->states = {"Idle"};
  // The game writes both lines from how close the player came.
  out.txtLoseTitle = ui::Label(w, "Message", "So close!", {230, 298}, {380, 50}, ui::PanelNumber(40));
  out.txtLoseHint = ui::Label(w, "Hint", "The squirrels are still waiting.", {230, 336}, {400, 30}, ui::PanelText(19));
  // Starts empty, so no score line appears until one is written.
  out.txtLoseScore = ui::Label(w, "Score", "", {230, 374}, {300, 32}, ui::PanelText(24));
  // Retry is where the keys and the pad start, although Home stands to its left and is created
  // after it.
  FirstFocus(out.loseMenu, ops::Bind(ui::PillButton(w, "Retry", Sprite("btn_orange"), "Retry", {262, 446}, {200, 80},
                                                    Call(&GameSceneController::RestartLevel)),
                                     ops::kRestartLevel));
  ops::Bind(ui::IconButton(w, "Home", Sprite("icon_home"), {122, 446}, kRoundButton,
                           Call(&GameSceneController::GoToHomeScene)),
            ops::kGoToHomeScene);
}

// A level that cannot be played says so, and offers the way back to the map.
void BuildLevelError(engine::GameObject& canvas, Objects& out) {
  engine::GameObject* w = Dialog(canvas, "LevelErrorMenu", "panel_small", kSmallPanelSize, out.levelErrorMenu);
  Ribbon(w, "Oops!", kSmallPanelSize.x);
  // Only this line is handed out and can be replaced; the hint below it is fixed, so any new
  // message has to read well together with it.
  out.txtLevelError =
      ui::Label(w, "Message", "This level could not be loaded.", {210, 128}, {380, 40}, ui::PanelText(22));
  ui::Label(w, "Hint", "Its level file is missing or damaged.", {210, 168}, {380, 30}, ui::PanelText(20));
  // The way out has its own operation instead of reusing GoToHomeScene, so a script can tell
  // leaving a broken level from leaving a game.
  ops::Bind(ui::PillButton(w, "Back", Sprite("btn_blue"), "Back to map", {210, 250}, {250, 76},
                           Call(&GameSceneController::LeaveBrokenLevel)),
            ops::kLeaveBrokenLevel);
}

void BuildCover(engine::GameObject& coverCanvas, Objects& out) {
  // Opaque at first: the screen opens by fading it away.
  engine::GameObject* cover = ui::Fill(&coverCanvas, "FadeObject");
  ui::AddImage(cover, Sprite("fade_cover"));
  // No default state is chosen here, unlike for the dialogs. The cover stays active and is handed
  // out as fadeObject, on which the two fades can be played by name.
  auto* anim = cover->AddComponent<engine::Animator>();
  anim->AddState("FadeIn", clips::FadeIn());
  anim->AddState("FadeOut", clips::FadeOut());
  out.fadeObject = cover;
}

}  // namespace

// Fills out with the objects the game needs to reach later. The dialogs go on canvas, all hidden,
// and the visible cover goes on its own coverCanvas. No builder reads what another has stored, but
// each must run once for every Objects, or its references stay unset.
void Build(engine::GameObject& canvas, engine::GameObject& coverCanvas, Objects& out) {
  BuildPause(canvas, out);
  BuildSettings(canvas, out);
  BuildWin(canvas, out);
  BuildEndlessWin(canvas, out);
  BuildLose(canvas, out);
  BuildLevelError(canvas, out);
  BuildCover(coverCanvas, out);
}

}  // namespace content::panels
