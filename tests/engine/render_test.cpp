// SPDX-License-Identifier: MIT
// World rendering through the software renderer: sprite pixels, transforms, draw order, the
// art cache's failures and its disk cache.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/render/ArtCache.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldRenderer.h"
#include "tests/engine/render_fixture.h"

using namespace engine;
using namespace render_test;

namespace {

// Checks world drawing by its results: tests write small SVG pictures into the fixture's art
// folder, create objects through the engine, draw a frame and compare chosen pixels with these
// pure colours or the background. Probe positions come from 96 px per unit around (270, 480), with
// y up in the world and down on the screen. Table tests reuse the same objects from case to case,
// so a case either sets again what earlier ones changed or builds on it in a fixed order. Two
// tests draw through an SDL software renderer instead, because window frames do not wait for art
// as the offscreen ones do.
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kGreen{0, 255, 0};

using RenderWorld = RenderFixture;

// A 2 x 2 unit sprite at the origin covers pixels 174..366 x 384..576 (96 px per unit, centred
// on 270, 480). The art is red on its left half only.
TEST_F(RenderWorld, SpritePixelsFollowTheObjectTransform) {
  WriteArt("half", kLeftHalfRed);
  struct Case {
    const char* name;
    float rotation;
    bool flipX;
    Vec3 scale;
    Color tint;
    int redX, redY, clearX, clearY;  // a pixel that must be red(ish) and one that must show the background
    Rgb red;
  };
  // Each row names two probes worked out from the square. At half scale it spans 222..318, so x
  // 230 is in the red half and 210 is outside. A tint of 0.5 gives 255 * 0.5, about 128. At half
  // opacity red is (255 + 32) / 2 = 143 over the background's 32. Turned by 90 degrees the art's
  // left side points down, so red is found at y 560 and the clear half at y 400.
  const Case cases[] = {
      {"plain", 0, false, {1, 1, 1}, Color::White(), 200, 480, 330, 480, kRed},
      {"left edge", 0, false, {1, 1, 1}, Color::White(), 175, 385, 172, 480, kRed},
      {"mirrored", 0, true, {1, 1, 1}, Color::White(), 330, 480, 200, 480, kRed},
      {"negative scale mirrors", 0, false, {-1, 1, 1}, Color::White(), 330, 480, 200, 480, kRed},
      {"quarter turn counter-clockwise puts the left half at the bottom",
       90,
       false,
       {1, 1, 1},
       Color::White(),
       270,
       560,
       270,
       400,
       kRed},
      {"half scale", 0, false, {0.5f, 0.5f, 1}, Color::White(), 230, 480, 210, 480, kRed},
      {"tint multiplies", 0, false, {1, 1, 1}, Color{0.5f, 1, 1, 1}, 200, 480, 330, 480, {128, 0, 0}},
      {"alpha blends over the background",
       0,
       false,
       {1, 1, 1},
       Color{1, 1, 1, 0.5f},
       200,
       480,
       330,
       480,
       {(255 + 0x20) / 2, 0x40 / 2, 0x60 / 2}},
  };
  SpriteRenderer* r = AddSprite("half", {0, 0, 0}, {2, 2});
  // Rotation, scale, mirroring and tint are set for each case, so nothing carries over from the
  // row before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->gameObject()->localEulerAngles = {0, 0, c.rotation};
    r->gameObject()->localScale = c.scale;
    r->flipX = c.flipX;
    r->color = c.tint;
    Render();
    Rgb got = At(c.redX, c.redY);
    // Two levels of slack absorb the rounding of the tint and the blend. The clear pixel is
    // compared exactly, because nothing may have touched it.
    EXPECT_NEAR(got.r, c.red.r, 2) << got;
    EXPECT_NEAR(got.g, c.red.g, 2) << got;
    EXPECT_NEAR(got.b, c.red.b, 2) << got;
    EXPECT_EQ(At(c.clearX, c.clearY), kBackgroundRgb);
  }
}

// The second target has a different width from the window, so a render that left its own size
// behind in the screen would show in the last check.
TEST_F(RenderWorld, ViewportIsClearedToTheCameraColourAndLetterboxIsBlack) {
  Render(540, 960);
  EXPECT_EQ(At(0, 0), kBackgroundRgb);
  // A wide target letterboxes the 9:16 view in the middle.
  Render(1080, 960);
  // The 540 px view leaves (1080 - 540) / 2 = 270 px on each side, so x 10 is in the left bar and
  // x 540 is the middle of the view.
  EXPECT_EQ(At(10, 480), (Rgb{0, 0, 0}));
  EXPECT_EQ(At(540, 480), kBackgroundRgb);
  EXPECT_EQ(engine_->screen().windowWidth, 540) << "the screen is restored after an offscreen render";
}

TEST_F(RenderWorld, ChildSpritesFollowTheirParents) {
  WriteArt("red", SolidSvg("#ff0000"));
  GameObject* parent = engine_->CreateObject("parent");
  parent->localPosition = {1, 1, 0};
  parent->localScale = {2, 2, 1};
  // The parent's scale applies to the child's offset as well as to its size: x is 1 + 0.5 * 2 = 2,
  // while y stays 1.
  GameObject* child = engine_->CreateObject("child", parent);
  child->localPosition = {0.5f, 0, 0};  // world (2, 1), 1 x 1 unit at scale 2 -> 2 x 2 units
  auto* r = child->AddComponent<SpriteRenderer>();
  r->sprite = Sprite("red");
  r->size = {1, 1};
  Render();
  // World (2, 1) is pixel (462, 384); the sprite spans +-96 px.
  EXPECT_EQ(At(462, 384), kRed);
  // The sprite covers x 366..558 and y 288..480, which runs past the right edge of the 540 px
  // screen. The probes therefore go left: (372, 474) is just inside the lower left corner and x
  // 362 is just outside.
  EXPECT_EQ(At(462 - 90, 384 + 90), kRed);
  EXPECT_EQ(At(462 - 100, 384), kBackgroundRgb);
}

// Both sprites cover the same square, so the centre pixel tells which one was drawn last. Creation
// order alone would put blue on top, so the rows that expect red show that sorting order or depth
// came first.
TEST_F(RenderWorld, DrawOrderIsSortingOrderThenDepthThenCreation) {
  WriteArt("red", SolidSvg("#ff0000"));
  WriteArt("blue", SolidSvg("#0000ff"));
  struct Case {
    const char* name;
    int redOrder, blueOrder;
    float redZ, blueZ;
    Rgb top;
  };
  // Red is created first.
  const Case cases[] = {
      {"higher sorting order on top", 1, 0, 0, 0, kRed},
      {"higher sorting order on top (other way)", 0, 2, 0, 0, kBlue},
      {"equal order: farther (larger z) drawn first", 0, 0, 0, 1, kRed},
      {"equal order: nearer on top", 0, 0, -1, 0, kRed},
      {"sorting order beats depth", 1, 0, 5, 0, kRed},
      {"all equal: later creation on top", 3, 3, 0, 0, kBlue},
  };
  SpriteRenderer* red = AddSprite("red", {0, 0, 0}, {2, 2});
  SpriteRenderer* blue = AddSprite("blue", {0, 0, 0}, {2, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    red->sortingOrder = c.redOrder;
    blue->sortingOrder = c.blueOrder;
    red->gameObject()->localPosition.z = c.redZ;
    blue->gameObject()->localPosition.z = c.blueZ;
    Render();
    EXPECT_EQ(At(270, 480), c.top);
  }
  // Disabled renderers and inactive objects are not drawn.
  red->sortingOrder = 5;
  // Red now has order 5 against blue's 3 and would be on top, so a blue centre can only mean that
  // the disabled renderer was skipped.
  red->SetEnabled(false);
  Render();
  EXPECT_EQ(At(270, 480), kBlue);
  blue->gameObject()->SetActive(false);
  Render();
  EXPECT_EQ(At(270, 480), kBackgroundRgb);
}

TEST_F(RenderWorld, TheDrawnRenderersFollowObjectsComingGoingAndHiding) {
  WriteArt("red", SolidSvg("#ff0000"));
  WriteArt("blue", SolidSvg("#0000ff"));
  WriteArt("green", SolidSvg("#00ff00"));
  SpriteRenderer* red = AddSprite("red", {0, 0, 0}, {2, 2});
  SpriteRenderer* blue = AddSprite("blue", {0, 0, 0}, {2, 2});  // later: on top
  GameObject* holder = engine_->CreateObject("holder");
  // Filled in by the step that adds the green sprite and read by the step after it. The steps
  // capture it by reference, so they see the object made while the table is being run.
  Ref<GameObject> green;
  struct Case {
    const char* what;
    std::function<void()> step;
    Rgb top;
  };
  // The rows are one story and must run in this order, since each step starts from the scene the
  // last one left. Destroy only queues the object: red is still drawn in the row that queues it
  // and is gone after the next Step.
  const Case cases[] = {
      {"both", [] {}, kBlue},
      {"the top one under a hidden parent",
       [&] {
         blue->gameObject()->SetParent(holder);
         holder->SetActive(false);
       },
       kRed},
      {"its parent shown", [&] { holder->SetActive(true); }, kBlue},
      {"the top one gone",
       [&] {
         engine_->Destroy(blue->gameObject());
         engine_->Step();
       },
       kRed},
      {"a new one",
       [&] {
         green = AddSprite("green", {0, 0, 0}, {2, 2})->gameObject();
       },
       kGreen},
      {"its renderer alone removed",
       [&] {
         engine_->Destroy(green->GetComponent<SpriteRenderer>());
         engine_->Step();
       },
       kRed},
      {"the last one queued for destruction", [&] { engine_->Destroy(red->gameObject()); }, kRed},
      {"the last one gone", [&] { engine_->Step(); }, kBackgroundRgb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.step();
    Render();
    EXPECT_EQ(At(270, 480), c.top);
    // A fresh search counts the enabled renderers and must agree with the number the frame
    // reports. This catches a renderer wrongly kept or dropped even when another sprite covers it
    // and the centre pixel looks right.
    int searched = 0;
    for (const WorldRenderer* r : engine_->FindObjectsOfType<WorldRenderer>()) searched += r->enabled() ? 1 : 0;
    EXPECT_EQ(engine_->render().lastFrame().worldRenderers, searched);
  }
}

TEST_F(RenderWorld, SizeFollowsTheArtAspectWhenOneSideIsZero) {
  WriteArt("wide", SolidSvg("#ff0000", 200, 100));
  // A zero side is worked out from the other one and the art's aspect: height 1 * 200 / 100 gives
  // width 2.
  SpriteRenderer* r = AddSprite("wide", {0, 0, 0}, {0, 1});
  EXPECT_FLOAT_EQ(r->sprite.aspect(), 2.f);
  EXPECT_EQ(r->drawnSize(), (Vec2{2, 1}));
  Render();
  // 2 x 1 units: 192 x 96 px around the centre.
  EXPECT_EQ(At(270 - 94, 480), kRed);
  EXPECT_EQ(At(270 - 98, 480), kBackgroundRgb);
  EXPECT_EQ(At(270, 480 - 46), kRed);
  EXPECT_EQ(At(270, 480 - 50), kBackgroundRgb);
  r->size = {0, 0};  // the art's own size: 200 x 100 SVG units = 2 x 1 world units
  EXPECT_EQ(r->drawnSize(), (Vec2{2, 1}));
}

// Covers a file that does not exist, an SVG cut off inside a tag, text that is no SVG, and a name
// that climbs out of the art folder.
TEST_F(RenderWorld, MissingOrBrokenArtLogsOneErrorAndDrawsNothing) {
  WriteArt("broken", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\"");
  WriteArt("garbage", "this is not a picture");
  for (const char* name : {"absent", "broken", "garbage", "../outside"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    SpriteRenderer* r = AddSprite(name, {0, 0, 0}, {2, 2});
    // Three frames, with a Step before the last, must give a single error between them. A failed
    // picture therefore has to be remembered as failed; trying it again on each draw would fill
    // the log.
    Render();
    Render();
    engine_->Step();
    Render();
    // The searched area is the sprite's square, 174..366 x 384..576, with a margin around it, so a
    // partly drawn picture or a placeholder would be counted too.
    EXPECT_EQ(CountNonBackground(150, 350, 400, 600), 0);
    int errors = 0;
    for (const LogLine& line : log.Lines())
      if (line.level == LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 1);
    // The name that leaves the art folder is expected in the log as it was given, the others as a
    // file name with their extension.
    const std::string file = std::string(name) == "../outside" ? "../outside" : std::string(name) + ".svg";
    EXPECT_EQ(log.Count(file), 1) << "the error names the file";
    // Hides this sprite so that the next name's frames and log lines come from its own sprite
    // alone.
    r->gameObject()->SetActive(false);
  }
}

TEST_F(RenderWorld, LaterStartsReadRasterisedArtFromTheDataDirectory) {
  WriteArt("red", SolidSvg("#ff0000"));
  AddSprite("red", {0, 0, 0}, {2, 2});
  Render();
  // Counters belong to one engine's cache and start again with each MakeEngine, so the numbers
  // below are per start, not running totals. MakeEngine also drops the old objects, which is why
  // the sprite is added again each time.
  ArtCache::Stats first = engine_->render().art().stats();
  EXPECT_EQ(first.rasterised, 1);
  EXPECT_EQ(first.diskHits, 0);
  EXPECT_TRUE(std::filesystem::exists(data_.path() + "/art-cache"));

  MakeEngine();  // a new start with the same data directory
  AddSprite("red", {0, 0, 0}, {2, 2});
  Render();
  ArtCache::Stats second = engine_->render().art().stats();
  EXPECT_EQ(second.rasterised, 0);
  EXPECT_EQ(second.diskHits, 1);
  EXPECT_EQ(At(270, 480), kRed);

  // Changed art is rasterised again, and the stale entry goes.
  WriteArt("red", SolidSvg("#0000ff"));
  MakeEngine();
  AddSprite("red", {0, 0, 0}, {2, 2});
  Render();
  EXPECT_EQ(engine_->render().art().stats().rasterised, 1);
  EXPECT_EQ(At(270, 480), kBlue);
  int entries = 0;
  // rfind with position 0 can match only at the start of the name, so this counts the files
  // beginning with "red@". Two would mean that the entry for the old red picture was left beside
  // the new one.
  for (const auto& f : std::filesystem::directory_iterator(data_.path() + "/art-cache"))
    if (f.path().filename().string().rfind("red@", 0) == 0) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST_F(RenderWorld, SizeBucketsRoundUpAndKeepTheShape) {
  struct Case {
    float w, h;
    ArtCache::Size want;
  };
  // The longer side is rounded up and the other follows by the same ratio: 193 becomes 208, and
  // 96.5 * 208 / 193 = 104. The longer side stops at 4096, so 9000 x 10 gives 10 * 4096 / 9000 =
  // 4.55, rounded up to 5. An empty size still gives 1 x 1, never a zero side.
  const Case cases[] = {
      {10, 10, {10, 10}},       {16, 16, {16, 16}},   {17, 17, {18, 18}},    {192, 192, {192, 192}},
      {193, 96.5f, {208, 104}}, {50, 100, {52, 104}}, {9000, 10, {4096, 5}}, {0, 0, {1, 1}},
  };
  for (const Case& c : cases) {
    ArtCache::Size got = ArtCache::BucketFor(c.w, c.h);
    EXPECT_EQ(got.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(got.height, c.want.height) << c.w << "x" << c.h;
  }
}

TEST_F(RenderWorld, WindowRendersSkipArtUntilItIsReadyThenShowIt) {
  WriteArt("red", SolidSvg("#ff0000"));
  AddSprite("red", {0, 0, 0}, {2, 2});
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  engine_->render().SetRenderer(renderer);
  engine_->render().Render(renderer);  // asks for the art; does not wait
  engine_->render().art().WaitForRequests();
  engine_->render().Render(renderer);
  // SDL may hold draw commands back in a batch, so they have to be flushed before the surface's
  // memory is read directly.
  SDL_RenderFlush(renderer);
  // Row 480, column 270. Indexing by 540 works because a row of 540 four-byte pixels has no
  // padding. The mask below drops the alpha byte.
  const uint32_t centre = static_cast<const uint32_t*>(surface->pixels)[480 * 540 + 270];
  EXPECT_EQ(centre & 0xffffff, 0xff0000u);
  // The order matters: the engine lets go of the renderer while it still exists, then the renderer
  // goes, and last the surface it draws into.
  engine_->render().SetRenderer(nullptr);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// A new screen's art arriving at once is made into textures over several window frames (each
// frame makes a few), so no frame is held for all of it; an offscreen render makes them all.
TEST_F(RenderWorld, WindowFramesSpreadTheMakingOfTexturesAndOffscreenRendersDoNot) {
  // Six pictures of 4 x 4 units (384 px square, 147k texels each) on a 540 x 960 window.
  for (int i = 0; i < 6; ++i) {
    WriteArt("half" + std::to_string(i), kLeftHalfRed);
    // Two columns at x -1.5 and 1.5, three rows at y -3, 0 and 3; i = 5 lands on (1.5, 3). Each
    // picture has its own name, so six separate textures are needed although the art is the same.
    AddSprite("half" + std::to_string(i), {-1.5f + 3.f * static_cast<float>(i % 2), -3.f + 3.f * static_cast<float>(i / 2), 0},
              {4, 4});
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  engine_->render().SetRenderer(renderer, surface);
  engine_->render().Render(renderer, RenderSystem::Redraw::Changed);  // asks for the art
  engine_->render().art().WaitForRequests();
  // Holds the texture count after each frame. The requests have finished by now, so what limits
  // the count is the making of textures, not the loading of art.
  std::vector<int> made;
  for (int frame = 0; frame < 6; ++frame) {
    engine_->Step();
    engine_->render().Render(renderer, RenderSystem::Redraw::Changed);
    made.push_back(engine_->render().art().stats().textures);
  }
  // The number made per frame is left open. What must hold is that the first frame makes some but
  // not all, that the count never falls, and that six frames are enough for six pictures.
  EXPECT_GT(made[0], 0);
  EXPECT_LT(made[0], 6) << "the first frame made every texture at once";
  EXPECT_EQ(made.back(), 6);
  EXPECT_TRUE(std::is_sorted(made.begin(), made.end()));
  engine_->render().SetRenderer(nullptr);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);

  // Offscreen, in one go (a fresh cache has nothing made yet).
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(engine_->render().RenderOffscreen(540, 960, pixels));
  EXPECT_EQ(engine_->render().art().stats().textures, 6);
}

TEST_F(RenderWorld, TextMeshDrawsItsTextAroundItsPosition) {
  GameObject* o = engine_->CreateObject("label");
  o->localPosition = {1, 2, 0};  // pixel (366, 288)
  auto* t = o->AddComponent<TextMesh>();
  // H has a flat top and bottom, so the lit rows measured further down give the cap height without
  // the overshoot of round letters.
  t->text = "HH";
  t->fontSize = 0.5f;  // caps 48 px tall
  t->color = Color::Hex(0xffff00);
  t->alignment = TextAlignment::Left;
  Render();
  // Left aligned: everything lies right of the position, vertically around it.
  EXPECT_EQ(CountNonBackground(0, 0, 360, 960), 0);
  // Capitals 48 px tall around y 288 cover about 264..312, well inside the searched rows 250..330.
  // The empty areas start a few pixels away to leave room for soft edges.
  EXPECT_GT(CountNonBackground(366, 250, 540, 330), 500);
  EXPECT_EQ(CountNonBackground(366, 0, 540, 240), 0);
  EXPECT_EQ(CountNonBackground(366, 340, 540, 960), 0);
  // Cap height is about the font size: the lit rows span ~48 px.
  int top = 960, bottom = 0;
  for (int y = 200; y < 400; ++y)
    for (int x = 366; x < 540; ++x)
      if (!(At(x, y) == kBackgroundRgb)) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  EXPECT_NEAR(bottom - top + 1, 48, 4);

  t->alignment = TextAlignment::Right;
  Render();
  EXPECT_EQ(CountNonBackground(372, 0, 540, 960), 0);
  EXPECT_GT(CountNonBackground(200, 250, 366, 330), 500);
}

TEST_F(RenderWorld, ScreenshotWritesAPng) {
  WriteArt("red", SolidSvg("#ff0000"));
  AddSprite("red", {0, 0, 0}, {2, 2});
  const std::string path = data_.File("shot.png");
  ASSERT_TRUE(engine_->render().SaveScreenshot(path, 270, 480));
  // A PNG file begins with one non-text byte followed by the letters PNG, so the comparison skips
  // the first byte.
  EXPECT_EQ(testing_support::ReadFile(path).substr(1, 3), "PNG");
  // Capturing starts after the good save, so the one line counted belongs to the failed save,
  // whose folder does not exist.
  LogCapture log;
  EXPECT_FALSE(engine_->render().SaveScreenshot(data_.File("no/such/dir/shot.png"), 270, 480));
  EXPECT_EQ(log.Count("shot.png"), 1);
}

}  // namespace
