// SPDX-License-Identifier: MIT
// The screen-space UI: rect layout, image fills, text placement, buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/UIFocusRing.h"
#include "tests/engine/render_fixture.h"

using namespace engine;
using namespace render_test;

namespace {

using RenderUi = RenderFixture;

// Checks the UI in two ways: layout through the pixel rect a UIRect reports, which needs no frame,
// and drawing through the pixels of a rendered one. The layout tests feed rows of this struct
// through Apply and ExpectRect; positions and offsets count y upwards from the anchors, while
// expected rects count it downwards from the top left of the screen. Input tests queue pointer or
// key events and must call Step before looking at the result, because the events take effect
// there. The last test compares the engine's canvas order with one found by a plain walk of the
// tree.
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect expected;  // drawable pixels on a 540 x 960 screen
};

// Copies the five layout fields and ignores the name and the expected rect, so tests that only
// want to place something pass an empty name and rect. Overwriting all five lets one rect serve a
// whole table.
void Apply(UIRect* r, const RectCase& c) {
  r->anchorMin = c.anchorMin;
  r->anchorMax = c.anchorMax;
  r->pivot = c.pivot;
  r->anchoredPosition = c.position;
  r->sizeDelta = c.sizeDelta;
}

// Compares side by side with a small tolerance, since the rects come from float arithmetic, and a
// failure then names the side that is off.
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.w, want.w, 1e-3);
  EXPECT_NEAR(got.h, want.h, 1e-3);
}

TEST_F(RenderUi, RectAnchoringMath) {
  // Size is the anchored span plus sizeDelta: stretched over 540 x 960 with -40 it is 500 x 920.
  // The position moves the pivot away from the anchor, with y upwards: in the first row the bottom
  // is 20 above the screen's, so the top is 960 - 20 - 50 = 890. In the last row the pivot is the
  // rect's top left, so that corner sits on the screen's centre.
  const RectCase cases[] = {
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 890, 100, 50}},
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {220, 430, 100, 100}},
      {"top-right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {430, 10, 100, 100}},
      {"stretched with a 20 unit margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 500, 920}},
      {"bar along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 80}, {0, 850, 540, 80}},
      {"offset pivot moves the rect, not the anchor",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 1},
       {0, 0},
       {100, 40},
       {270, 480, 100, 40}},
  };
  UIRect* r = AddRect(Canvas(), "rect");
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    Apply(r, c);
    ExpectRect(r->GetScreenRect(), c.expected);
  }

  // The margins leave 540 - 10 - 30 = 500 by 960 - 20 - 40 = 900. The rect still has the last
  // row's anchors and pivot, which SetFill has to replace.
  r->SetFill(10, 20, 30, 40);  // left, bottom, right, top
  ExpectRect(r->GetScreenRect(), {10, 40, 500, 900});
}

TEST_F(RenderUi, ChildrenLayOutInTheirParentRectAndItsTransform) {
  UIRect* parent = AddRect(Canvas(), "parent");
  Apply(parent, {"", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {}});
  UIRect* child = AddRect(parent->gameObject(), "child");
  Apply(child, {"", {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {}});  // bottom-left quarter
  // The parent covers 430..530 x 10..110. Anchors from 0 to 0.5 count from its bottom left, so the
  // child begins at its left edge and halfway down, at y 60.
  ExpectRect(child->GetScreenRect(), {430, 60, 50, 50});
  EXPECT_EQ(child->size(), (Vec2{50, 50}));

  // Scale turns about the pivot (the parent's top-right corner) and carries the children.
  parent->gameObject()->localScale = {0.5f, 0.5f, 1};
  // The pivot at (530, 10) stays put while 100 px shrink to 50, which moves the left edge to 480.
  // The child keeps the bottom left quarter of the smaller rect: 25 px square, starting at 10 + 25
  // = 35.
  ExpectRect(parent->GetScreenRect(), {480, 10, 50, 50});
  ExpectRect(child->GetScreenRect(), {480, 35, 25, 25});
  parent->gameObject()->localScale = {1, 1, 1};

  // localPosition adds to the anchored position (animations move UI through it).
  parent->gameObject()->localPosition = {-20, 5, 0};
  // Upwards is positive here too, so 5 units move the top from 10 to 5, and -20 moves the left
  // edge from 430 to 410.
  ExpectRect(parent->GetScreenRect(), {410, 5, 100, 100});
  parent->gameObject()->localPosition = {};

  // A quarter turn of a 200 x 100 rect about its centre.
  UIRect* bar = AddRect(Canvas(), "bar");
  Apply(bar, {"", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {}});
  bar->gameObject()->localEulerAngles = {0, 0, 90};
  // For a turned rect the result is the upright box around it, here 100 wide and 200 high about
  // (270, 480).
  ExpectRect(bar->GetScreenRect(), {220, 380, 100, 200});
  // The two points tell the turned shape from the unturned one: (270, 575) is inside only after
  // the turn, and (360, 480) was inside only before it.
  EXPECT_TRUE(bar->ContainsScreenPoint({270, 575}));
  EXPECT_FALSE(bar->ContainsScreenPoint({360, 480}));
  // Positive angles turn counter-clockwise: a bar pivoted at its left end points up.
  bar->pivot = {0, 0.5f};
  bar->sizeDelta = {200, 20};
  // The left end stays at the centre, (270, 480), and the 200 px length rises from there to y 280.
  // Turning the wrong way would put the box below the centre instead.
  ExpectRect(bar->GetScreenRect(), {260, 280, 20, 200});
}

TEST_F(RenderUi, LayoutFollowsTheLetterboxedViewport) {
  UIRect* r = AddRect(Canvas(), "rect");
  Apply(r, {"", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {}});
  engine_->screen().Resize(1080, 960);  // wide window: the view is centred, 540 wide
  // The rect is worked out from the screen's current size, without drawing a frame. The view
  // starts at (1080 - 540) / 2 = 270, so the left edge is 270 + 10 = 280.
  ExpectRect(r->GetScreenRect(), {280, 890, 100, 50});
  engine_->screen().Resize(1080, 1920);  // twice the reference size
  // At twice the size the margins double along with the rect: the top is 1920 - 2 * (20 + 50) =
  // 1780.
  ExpectRect(r->GetScreenRect(), {20, 1780, 200, 100});
}

TEST_F(RenderUi, ImageFillCutsAtTheRightPixel) {
  UIRect* r = AddRect(Canvas(), "bar");
  r->SetFill();
  auto* image = r->gameObject()->AddComponent<UIImage>();
  image->color = Color::White();
  struct Case {
    const char* name;
    UIImage::FillMethod method;
    UIImage::FillOrigin origin;
    float amount;
    Vec2 lit, dark;  // last lit and first unlit pixels
  };
  using M = UIImage::FillMethod;
  using O = UIImage::FillOrigin;
  // The image fills the screen, so the cuts can be worked out directly: 0.25 * 540 = 135 lights
  // columns 0..134 from the left or 405..539 from the right. Half of 960 from the bottom lights
  // rows 480..959, and a quarter from the top rows 0..239. The row without a fill method has
  // amount 0.1 to show that the amount is then ignored.
  const Case cases[] = {
      {"quarter from the left", M::Horizontal, O::Left, 0.25f, {134, 480}, {135, 480}},
      {"quarter from the right", M::Horizontal, O::Right, 0.25f, {405, 480}, {404, 480}},
      {"half from the bottom", M::Vertical, O::Bottom, 0.5f, {270, 480}, {270, 479}},
      {"quarter from the top", M::Vertical, O::Top, 0.25f, {270, 239}, {270, 240}},
      {"no fill draws it all", M::None, O::Left, 0.1f, {539, 959}, {-1, -1}},
      {"empty fill draws nothing", M::Horizontal, O::Left, 0.f, {-1, -1}, {0, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    Render();
    // A negative x means that the case has no such pixel, as when everything is lit. It must be
    // skipped, because At indexes the frame without a range check.
    if (c.lit.x >= 0) { EXPECT_EQ(At(static_cast<int>(c.lit.x), static_cast<int>(c.lit.y)), (Rgb{255, 255, 255})); }
    if (c.dark.x >= 0) { EXPECT_EQ(At(static_cast<int>(c.dark.x), static_cast<int>(c.dark.y)), kBackgroundRgb); }
  }
}

TEST_F(RenderUi, SpriteImageFillAndAspect) {
  WriteArt("red", SolidSvg("#ff0000"));
  UIRect* r = AddRect(Canvas(), "image");
  r->sizeDelta = {192, 96};  // x 174..366, y 432..528
  auto* image = r->gameObject()->AddComponent<UIImage>();
  image->sprite = Sprite("red");
  image->fillMethod = UIImage::FillMethod::Horizontal;
  image->fillAmount = 0.25f;  // 48 px
  Render();
  // A quarter of 192 px ends the picture at 174 + 48 = 222, so x 220 is lit and 223 is not.
  EXPECT_EQ(At(175, 480), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(220, 480), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(223, 480), kBackgroundRgb);

  // A square sprite kept square in a wide rect: 96 x 96 in the middle.
  image->fillMethod = UIImage::FillMethod::None;
  image->preserveAspect = true;
  Render();
  // The square takes the rect's height, 96 px, and is centred at 270, which gives x 222..318. The
  // probes at 218 and 320 are inside the wide rect but outside the square.
  EXPECT_EQ(At(225, 480), (Rgb{255, 0, 0}));
  EXPECT_EQ(At(218, 480), kBackgroundRgb);
  EXPECT_EQ(At(320, 480), kBackgroundRgb);
}

TEST_F(RenderUi, PlainImagesHaveRoundedCornersAndDisabledButtonsGreyTheirTree) {
  UIRect* r = AddRect(Canvas(), "panel");
  Apply(r, {"", {0, 1}, {0, 1}, {0, 1}, {100, -100}, {200, 200}, {}});  // pixels 100..300
  auto* image = r->gameObject()->AddComponent<UIImage>();
  image->cornerRadius = 40;
  Render();
  // The corner's arc is centred on (140, 140). This pixel is about 55 px from it, beyond the
  // radius of 40, while the two probes halfway along the edges meet no rounding.
  EXPECT_EQ(At(101, 101), kBackgroundRgb);
  EXPECT_EQ(At(200, 101), (Rgb{255, 255, 255}));
  EXPECT_EQ(At(101, 200), (Rgb{255, 255, 255}));

  auto* button = r->gameObject()->AddComponent<UIButton>();
  // The button is added to the image's own object, and switching it off is enough to dim the white
  // picture in the next frame.
  button->interactable = false;
  Render();
  const Rgb grey = At(200, 200);
  // Only a range is checked, so the exact strength of the grey can change without breaking the
  // test.
  EXPECT_LT(grey.r, 200);
  EXPECT_GT(grey.r, 100);
}

TEST_F(RenderUi, AnOutlinedImageDrawsOnlyTheBandInsideItsEdge) {
  UIRect* r = AddRect(Canvas(), "ring");
  Apply(r, {"", {0, 1}, {0, 1}, {0, 1}, {100, -100}, {200, 100}, {}});  // pixels x 100..300, y 100..200
  auto* image = r->gameObject()->AddComponent<UIImage>();
  image->cornerRadius = 20;
  // The band is measured inwards from the rect's edge, so it takes rows 100..105 at the top and
  // columns 100..105 at the left.
  image->outlineWidth = 6;
  Render();
  EXPECT_EQ(At(200, 102), (Rgb{255, 255, 255}));  // the top band
  EXPECT_EQ(At(103, 150), (Rgb{255, 255, 255}));  // the left band
  EXPECT_EQ(At(200, 150), kBackgroundRgb);        // the middle stays clear
  EXPECT_EQ(At(200, 110), kBackgroundRgb);        // just inside the band
  EXPECT_EQ(At(101, 101), kBackgroundRgb);        // the rounded corner
}

TEST_F(RenderUi, TextSitsWhereItsAlignmentSays) {
  UIRect* r = AddRect(Canvas(), "label");
  r->sizeDelta = {400, 300};  // x 70..470, y 330..630
  auto* text = r->gameObject()->AddComponent<UIText>();
  text->text = "Score";
  text->fontSize = 40;
  text->color = Color::Hex(0xffffff);
  text->alignment = TextAnchor::UpperLeft;
  Render();
  // A minimum of lit pixels shows that the text is there, and the two empty areas below show that
  // it stays near the upper left corner. The exact shapes of the letters do not matter.
  EXPECT_GT(CountNonBackground(70, 330, 270, 430), 200);
  EXPECT_EQ(CountNonBackground(0, 430, 540, 960), 0);
  EXPECT_EQ(CountNonBackground(300, 0, 540, 960), 0);

  text->alignment = TextAnchor::LowerRight;
  text->outlineWidth = 3;
  text->outlineColor = Color::Hex(0x000000);
  Render();
  // The same label now has to fill the opposite corner and leave the first one empty. The limits
  // at 520 and 240 leave room for the outline, which widens the letters.
  EXPECT_GT(CountNonBackground(270, 530, 470, 630), 200);
  EXPECT_EQ(CountNonBackground(0, 0, 540, 520), 0);
  EXPECT_EQ(CountNonBackground(0, 0, 240, 960), 0);
  // Neither the white letters nor the background contain pure black, and a blend of those two does
  // not either, so black pixels can only come from the outline.
  int black = 0;
  for (int y = 530; y < 630; ++y)
    for (int x = 270; x < 470; ++x)
      if (At(x, y) == (Rgb{0, 0, 0})) ++black;
  EXPECT_GT(black, 50) << "the outline shows";
}

class Clicks {
 public:
  int count = 0;
  // The handler refers to this object instead of copying the counter, so the object has to outlive
  // any click that can still reach the handler.
  std::function<void()> Handler() {
    return [this] { ++count; };
  }
};

TEST_F(RenderUi, ButtonPressesShrinkAndClickOnReleaseInside) {
  UIRect* r = AddRect(Canvas(), "button");
  r->sizeDelta = {200, 100};  // x 170..370, y 430..530
  r->gameObject()->AddComponent<UIImage>();
  auto* button = r->gameObject()->AddComponent<UIButton>();
  Clicks clicks;
  button->onClick = clicks.Handler();
  Input& in = engine_->input();
  engine_->Step();

  in.QueuePointerDown({270, 480});
  // The press alone shrinks the button and marks it as pressed; the click is counted only when the
  // release is handled.
  engine_->Step();
  EXPECT_TRUE(button->isPressed());
  EXPECT_FLOAT_EQ(r->gameObject()->localScale.x, 0.92f);
  EXPECT_EQ(clicks.count, 0);
  in.QueuePointerUp({270, 480});
  engine_->Step();
  EXPECT_EQ(clicks.count, 1);
  EXPECT_FLOAT_EQ(r->gameObject()->localScale.x, 1.f);

  // Near the edge: the shrink does not push the release outside.
  in.QueuePointerDown({368, 480});
  engine_->Step();
  in.QueuePointerUp({368, 480});
  engine_->Step();
  EXPECT_EQ(clicks.count, 2);

  // Dragged off and released outside: no click, and the button looks at rest again.
  in.QueuePointerDown({270, 480});
  engine_->Step();
  in.QueuePointerMove({450, 480});
  engine_->Step();
  // The button returns to full size as soon as the pointer leaves it, before the release.
  EXPECT_FLOAT_EQ(r->gameObject()->localScale.x, 1.f);
  in.QueuePointerUp({450, 480});
  engine_->Step();
  EXPECT_EQ(clicks.count, 2);

  // A press that starts outside is not the button's.
  in.QueuePointerDown({20, 20});
  engine_->Step();
  // The release lands on the button, yet the count stays at 2, because a click needs both ends of
  // the gesture.
  in.QueuePointerUp({270, 480});
  engine_->Step();
  EXPECT_EQ(clicks.count, 2);

  button->interactable = false;
  in.QueuePointerDown({270, 480});
  engine_->Step();
  // A button that is not interactable ignores the press itself, so there is nothing for the
  // release to complete.
  EXPECT_FALSE(button->isPressed());
  in.QueuePointerUp({270, 480});
  engine_->Step();
  EXPECT_EQ(clicks.count, 2);
}

TEST_F(RenderUi, ThePressGoesToTheTopmostButtonAndBackdropsBlockIt) {
  UIRect* low = AddRect(Canvas(), "low");
  low->sizeDelta = {200, 100};
  auto* lowButton = low->gameObject()->AddComponent<UIButton>();
  UIRect* high = AddRect(Canvas(), "high");  // later in the tree: drawn on top
  high->sizeDelta = {100, 100};
  auto* highButton = high->gameObject()->AddComponent<UIButton>();
  Clicks lowClicks, highClicks;
  lowButton->onClick = lowClicks.Handler();
  highButton->onClick = highClicks.Handler();
  Input& in = engine_->input();
  // Press and release go into separate steps, so each is handled in its own frame, as with a real
  // tap. p is in screen pixels.
  auto tap = [&](Vec2 p) {
    in.QueuePointerDown(p);
    engine_->Step();
    in.QueuePointerUp(p);
    engine_->Step();
  };
  engine_->Step();
  // The centre is covered by both buttons, the high one taking x 220..320. Only the top one may
  // count the tap; it must not fall through to the one below.
  tap({270, 480});
  EXPECT_EQ(highClicks.count, 1);
  EXPECT_EQ(lowClicks.count, 0);
  tap({180, 480});  // only the wide one is there
  EXPECT_EQ(lowClicks.count, 1);

  // A dialog backdrop over both takes the press.
  UIRect* backdrop = AddRect(Canvas(), "backdrop");
  backdrop->SetFill();
  // The backdrop has no button of its own: an image marked as raycast target is enough to stop the
  // press.
  backdrop->gameObject()->AddComponent<UIImage>()->raycastTarget = true;
  tap({270, 480});
  tap({180, 480});
  EXPECT_EQ(highClicks.count, 1);
  EXPECT_EQ(lowClicks.count, 1);
  // With the backdrop hidden, the same tap reaches the wide button again, so the block came from
  // the backdrop alone.
  backdrop->gameObject()->SetActive(false);
  tap({180, 480});
  EXPECT_EQ(lowClicks.count, 2);
}

TEST_F(RenderUi, TheFocusRingMovesInReadingOrderAndByDirectionWithinTheShownScope) {
  // A 2 x 2 grid of buttons in a dialog, and one button behind the dialog.
  GameObject* dialog = AddRect(Canvas(), "dialog")->gameObject();
  dialog->GetComponent<UIRect>()->sizeDelta = {540, 960};
  std::vector<std::string> pressed;
  auto button = [&](GameObject* parent, const std::string& name, Vec2 at) {
    UIRect* r = AddRect(parent, name);
    // The anchor is the parent's top left corner and the pivot the button's centre, with y
    // negated, so the given point is that centre in pixels from the top. The dialog is as large as
    // the screen, so the numbers mean the same under both parents.
    Apply(r, {"", {0, 1}, {0, 1}, {0.5f, 0.5f}, {at.x, -at.y}, {120, 80}, {}});
    // The list is captured by reference, so the test sees the presses. The name is copied, because
    // the parameter is gone by the time the button is pressed.
    r->gameObject()->AddComponent<UIButton>()->onClick = [&pressed, name] { pressed.push_back(name); };
    return r->gameObject();
  };
  button(Canvas(), "behind", {270, 900});
  button(dialog, "topLeft", {150, 300});
  button(dialog, "topRight", {390, 300});
  button(dialog, "bottomLeft", {150, 500});
  GameObject* bottomRight = button(dialog, "bottomRight", {390, 500});
  auto* scope = dialog->AddComponent<UIFocusScope>();
  GameObject* ringCanvas = engine_->CreateObject("RingCanvas");
  ringCanvas->AddComponent<UICanvas>()->sortingOrder = 5;
  auto* picture = AddRect(ringCanvas, "ring")->gameObject()->AddComponent<UIImage>();
  picture->outlineWidth = 4;
  auto* ring = ringCanvas->AddComponent<UIFocusRing>();
  ring->ring = picture;
  // Lets kSettleFrames frames pass after the dialog appears and before the first key, as is done
  // again when it is shown a second time.
  for (int i = 0; i < UIFocusScope::kSettleFrames; ++i) engine_->Step();
  auto focused = [&] { return ring->focused() ? ring->focused()->name : std::string("-"); };
  // Shift is held through the step that handles the key and released before the next one, so it
  // does not leak into the following move.
  auto key = [&](Key k, bool shift = false) {
    if (shift) engine_->input().QueueKeyDown(Key::Shift);
    engine_->input().QueueKey(k);
    engine_->Step();
    if (shift) engine_->input().QueueKeyUp(Key::Shift);
    engine_->Step();
  };

  key(Key::Down);  // the first move only shows the ring, on the first control
  EXPECT_EQ(focused(), "topLeft");
  EXPECT_TRUE(picture->gameObject()->activeSelf());
  // Each move starts where the last one ended. Tab wraps from bottomRight to topLeft and Shift+Tab
  // goes back the same way, while Left in the left column stays where it is. The button behind is
  // never reached, although it lies below the grid.
  const struct {
    Key key;
    bool shift;
    const char* then;
  } moves[] = {
      {Key::Tab, false, "topRight"}, {Key::Tab, false, "bottomLeft"}, {Key::Tab, false, "bottomRight"},
      {Key::Tab, false, "topLeft"},  {Key::Tab, true, "bottomRight"}, {Key::Up, false, "topRight"},
      {Key::Left, false, "topLeft"}, {Key::Left, false, "topLeft"},   {Key::Down, false, "bottomLeft"},
  };
  for (const auto& m : moves) {
    key(m.key, m.shift);
    EXPECT_EQ(focused(), m.then);
  }
  key(Key::Enter);
  // Comparing the whole list also shows that none of the moves before Enter pressed anything.
  EXPECT_EQ(pressed, std::vector<std::string>{"bottomLeft"});

  // The scope's main button comes first when the dialog is shown again; with the dialog
  // gone, the button behind it is the one in reach.
  scope->firstFocus = bottomRight;
  dialog->SetActive(false);
  key(Key::Space);
  EXPECT_EQ(pressed.back(), "behind");
  dialog->SetActive(true);
  for (int i = 0; i < UIFocusScope::kSettleFrames; ++i) engine_->Step();
  // Without the scope's own choice the first control in reading order would be topLeft, so
  // pressing bottomRight shows that firstFocus was used.
  key(Key::Enter);
  EXPECT_EQ(pressed.back(), "bottomRight");
  // A pointer press puts the ring away.
  engine_->input().QueuePointerDown({5, 5});
  engine_->Step();
  engine_->Step();
  EXPECT_FALSE(picture->gameObject()->activeSelf());
}

TEST_F(RenderUi, CanvasesDrawAfterTheWorldInSortingOrder) {
  WriteArt("red", SolidSvg("#ff0000"));
  // Even an order of 1000 does not lift a sprite above a canvas, because sorting orders are
  // compared among sprites or among canvases, not across the two.
  AddSprite("red", {0, 0, 0}, {2, 2})->sortingOrder = 1000;
  GameObject* top = engine_->CreateObject("TopCanvas");
  top->AddComponent<UICanvas>()->sortingOrder = 1;
  UIRect* blue = AddRect(top, "blue");
  blue->SetFill();
  blue->gameObject()->AddComponent<UIImage>()->color = Color::Hex(0x0000ff);
  UIRect* green = AddRect(Canvas(), "green");  // created later, but a lower canvas
  green->SetFill();
  green->gameObject()->AddComponent<UIImage>()->color = Color::Hex(0x00ff00);
  Render();
  EXPECT_EQ(At(270, 480), (Rgb{0, 0, 255}));
  // With the upper canvas hidden the green one appears rather than the red sprite, so it had been
  // covered by blue and still lies over the world.
  top->SetActive(false);
  Render();
  EXPECT_EQ(At(270, 480), (Rgb{0, 255, 0}));
}

}  // namespace

namespace {

// The canvases to draw as a search of the tree lists them: enabled, not inside another enabled
// canvas, by sorting order, ties in the order the search meets them.
std::vector<UICanvas*> SearchedCanvases(Engine& e) {
  std::vector<UICanvas*> out;
  for (UICanvas* c : e.FindObjectsOfType<UICanvas>()) {
    bool inside = false;
    // The walk starts at the parent, so a second canvas on the same object does not count as an
    // outer one. Only an enabled canvas further up hides this one, which is why disabling the
    // outer canvas makes the inner one count.
    for (const GameObject* p = c->gameObject()->parent(); p; p = p->parent())
      if (const UICanvas* q = p->GetComponent<UICanvas>(); q && q->enabled()) inside = true;
    if (c->enabled() && !inside) out.push_back(c);
  }
  // The sort has to be stable: canvases with equal orders keep the order in which the search met
  // them, which a plain sort could change.
  std::stable_sort(out.begin(), out.end(),
                   [](const UICanvas* a, const UICanvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

TEST_F(RenderUi, CanvasDrawOrderFollowsTheTreeAsCanvasesComeGoAndMove) {
  Engine& e = *engine_;
  auto canvasOn = [&](const char* name, GameObject* parent, int order) {
    GameObject* o = e.CreateObject(name, parent);
    o->AddComponent<UICanvas>()->sortingOrder = order;
    return o;
  };
  GameObject* a = canvasOn("a", nullptr, 0);
  GameObject* holder = e.CreateObject("holder");
  GameObject* b = canvasOn("b", holder, 0);
  GameObject* c = canvasOn("c", nullptr, 0);
  // Set by the step that nests a canvas and read by a later step that destroys it, so the steps
  // capture it by reference.
  GameObject* inner = nullptr;
  struct Case {
    const char* what;
    std::function<void()> step;
    size_t drawn;
  };
  // The steps build on each other, and the number is how many canvases should be drawn. The one
  // nested in a is not counted, so it stays at 4; disabling a then swaps one for the other, still
  // 4. By then a, b and c all sit under holder, so hiding it leaves none. At the end only the two
  // canvases on b remain.
  const Case cases[] = {
      {"three at one order, in tree order", [] {}, 3},
      {"the first moved last", [&] { a->SetParent(holder); }, 3},
      {"one moved before the others", [&] { c->SetParent(holder); }, 3},
      {"a second canvas on one object", [&] { b->AddComponent<UICanvas>(); }, 4},
      {"a canvas inside another", [&] { inner = canvasOn("inner", a, -5); }, 4},
      {"the outer one disabled", [&] { a->GetComponent<UICanvas>()->SetEnabled(false); }, 4},
      {"sorting orders apart", [&] { b->GetComponent<UICanvas>()->sortingOrder = 2; }, 4},
      {"their parent hidden", [&] { holder->SetActive(false); }, 0},
      {"shown again", [&] { holder->SetActive(true); }, 4},
      {"one destroyed",
       [&] {
         e.Destroy(c);
         e.Step();
       },
       3},
      {"one queued for destruction", [&] { e.Destroy(inner); }, 3},
      {"gone", [&] { e.Step(); }, 2},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.step();
    const std::vector<UICanvas*> drawn = UICanvas::InDrawOrder(e);
    // The first check compares both members and order with the tree walk. The fixed count below it
    // guards against the two agreeing on a wrong answer.
    EXPECT_EQ(drawn, SearchedCanvases(e));
    EXPECT_EQ(drawn.size(), k.drawn);
  }
}

}  // namespace
