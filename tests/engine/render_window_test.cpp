// SPDX-License-Identifier: MIT
// What the window's renders do beyond an offscreen render: flat art drawn without a picture,
// a new screen held back until its art is ready, unchanged frames not drawn, and the on-disk
// art cache kept compressed and within its cap.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/render/ArtCache.h"
#include "engine/render/ArtDiskCache.h"
#include "engine/render/Screen.h"
#include "tests/engine/render_fixture.h"

using namespace engine;
using namespace render_test;

namespace {

class WindowRender : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr);
    engine_->render().SetRenderer(renderer_);
  }
  void TearDown() override {
    engine_->render().SetRenderer(nullptr);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    RenderFixture::TearDown();
  }
  const FrameDamage& Show() {
    const FrameDamage& d = engine_->render().Render(renderer_, RenderSystem::Redraw::Changed);
    SDL_RenderFlush(renderer_);
    return d;
  }
  uint32_t Pixel(int x, int y) const {
    return static_cast<const uint32_t*>(surface_->pixels)[y * surface_->pitch / 4 + x] & 0xffffff;
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(WindowRender, FlatArtIsFilledWithoutAPictureAndOffscreenStillUsesOne) {
  WriteArt("cover", SolidSvg("#0c1630", 16, 16));
  WriteArt("half", kLeftHalfRed);
  AddSprite("cover", {0, 0, 0}, {2, 2});
  Show();
  EXPECT_EQ(Pixel(270, 480), 0x0c1630u);
  EXPECT_EQ(engine_->render().art().stats().rasterised, 0);

  Color flat;
  EXPECT_FALSE(engine_->render().art().FlatColor(Sprite("half"), flat)) << "a rectangle over part of the box";
  Render();  // offscreen: from the picture, as before
  EXPECT_EQ(engine_->render().art().stats().rasterised, 1);
  EXPECT_EQ(At(270, 480), (Rgb{0x0c, 0x16, 0x30}));
}

TEST_F(WindowRender, ANewScreenWaitsForItsArtThenUnchangedFramesDrawNothing) {
  WriteArt("half", kLeftHalfRed);
  engine_->RegisterScene("Next", [](Engine& e) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = Color::Hex(kBackground);
    GameObject* o = e.CreateObject("half");
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite("half");
    r->size = {2, 2};
  });
  engine_->LoadSceneImmediately("Next");
  engine_->Step();
  EXPECT_TRUE(Show().nothing) << "art not ready: the screen is not shown yet";
  engine_->render().art().WaitForRequests();
  engine_->Step();
  const FrameDamage& first = Show();
  EXPECT_TRUE(first.whole);
  EXPECT_EQ(Pixel(200, 480), 0xff0000u);
  engine_->Step();
  EXPECT_TRUE(Show().nothing) << "nothing moved";
}

// A big picture zoomed through several sizes lets each go once it has passed it, and once it
// stays at one size and has its exact picture, only that one is left (another copy drawn at
// another size keeps its own, and small pictures keep theirs to the usual idle time).
TEST_F(WindowRender, AZoomsPassingSizesGoAsThePicturePassesThem) {
  WriteArt("half", kLeftHalfRed);
  WriteArt("dot", kLeftHalfRed);
  ArtCache& art = engine_->render().art();
  long long frame = 0;
  auto draw = [&](const char* sprite, float size, float otherSize = 0) {
    art.SetFrame(++frame);
    for (int pass = 0; pass < 2; ++pass) {  // ask, wait for the pictures, draw
      art.Get(renderer_, Sprite(sprite), size, size);
      if (otherSize > 0) art.Get(renderer_, Sprite(sprite), otherSize, otherSize);
      if (pass == 0) art.WaitForRequests();
    }
  };
  int most = 0;
  for (float s = 260; s < 420; s += 10) {  // a pop-in beside a copy at rest
    draw("half", s, 40);
    most = std::max(most, art.stats().textures);
  }
  EXPECT_LE(most, 3) << "the size drawn, the one just passed and the other copy's";
  for (int i = 0; i < 70; ++i) draw("half", 391, 40);
  EXPECT_EQ(art.stats().textures, 2) << "the exact size and the other copy's";
  const ArtCache::Lookup settled = art.Get(renderer_, Sprite("half"), 391, 391);
  EXPECT_TRUE(settled.exact);
  EXPECT_EQ(settled.size.width, 391);
  for (float s = 391; s < 460; s += 12) draw("half", s);  // zoomed again: made again
  EXPECT_NE(art.Get(renderer_, Sprite("half"), 451, 451).texture, nullptr);

  for (float s = 20; s < 60; s += 3) draw("dot", s);
  const int small = art.stats().textures;
  for (int i = 0; i < 70; ++i) draw("dot", 47);
  EXPECT_EQ(art.stats().textures, small + 1) << "small pictures keep their sizes a while";
}

TEST(WindowBucketTest, SquashesAndZoomsShareAFewPicturesInTheArtsOwnShape) {
  struct Case {
    Vec2 intrinsic;
    float w, h;
    ArtCache::Size want;
  };
  const Case cases[] = {
      {{100, 100}, 44, 44, {48, 48}},  // round art: one picture for ...
      {{100, 100}, 48, 37, {48, 48}},  // ... its squashes
      {{100, 100}, 41, 46, {48, 48}},
      {{100, 100}, 49, 49, {56, 56}},                       // four steps per doubling above 16 px
      {{200, 100}, 100, 48, {112, 56}},                     // wide art keeps its shape
      {{100, 100}, 540, 30, ArtCache::BucketFor(540, 30)},  // stretched far: the drawn shape
      {{100, 100}, 9000, 9000, {4096, 4096}},
  };
  for (const Case& c : cases) {
    const ArtCache::Size got = ArtCache::WindowBucket(c.intrinsic, c.w, c.h);
    EXPECT_EQ(got.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(got.height, c.want.height) << c.w << "x" << c.h;
  }
}

TEST(ArtDiskCacheTest, EntriesArePackedAndTheLeastRecentlyUsedGoPastTheCap) {
  testing_support::TempDir dir;
  const std::vector<uint32_t> flat(256 * 256, 0xff336699u);
  const uint64_t raw = flat.size() * 4;
  std::vector<uint32_t> noisy(256 * 256);
  uint32_t x = 12345;
  for (uint32_t& p : noisy) p = (x = x * 1664525u + 1013904223u);  // incompressible
  art::ArtDiskCache cache(dir.path(), raw * 5 / 2);                // room for two unpacked pictures

  ASSERT_TRUE(cache.Store("flat", 1, 256, 256, flat));
  EXPECT_LT(cache.DiskBytes(), raw / 20) << "flat colour packs small";
  std::vector<uint32_t> back;
  ASSERT_TRUE(cache.Load("flat", 1, 256, 256, back));
  EXPECT_EQ(back, flat);

  ASSERT_TRUE(cache.Store("a", 1, 256, 256, noisy));
  ASSERT_TRUE(cache.Store("b", 1, 256, 256, noisy));
  ASSERT_TRUE(cache.Load("a", 1, 256, 256, back));  // "a" is used: "b" is now the oldest noisy one
  ASSERT_TRUE(cache.Load("flat", 1, 256, 256, back));
  ASSERT_TRUE(cache.Store("c", 1, 256, 256, noisy));
  EXPECT_LE(cache.DiskBytes(), raw * 5 / 2);
  EXPECT_TRUE(cache.Load("c", 1, 256, 256, back));
  EXPECT_TRUE(cache.Load("flat", 1, 256, 256, back));
  EXPECT_FALSE(cache.Load("b", 1, 256, 256, back)) << "the least recently used entry went";

  // A damaged entry misses instead of drawing garbage.
  const std::string path = cache.PathFor("c", 1, 256, 256);
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  EXPECT_FALSE(cache.Load("c", 1, 256, 256, back));
}

TEST(ArtDiskCacheTest, OnlyWholeRegularEntriesAreReadAndDeadTemporariesGo) {
  testing_support::TempDir dir;
  const std::vector<uint32_t> pixels(32 * 32, 0xff112233u);
  std::vector<uint32_t> back;
  {
    art::ArtDiskCache cache(dir.path());
    ASSERT_TRUE(cache.Store("grown", 1, 32, 32, pixels));
    // Bytes after the packed pixels: the entry does not match its header and is rebuilt.
    const std::string grown = cache.PathFor("grown", 1, 32, 32);
    { std::ofstream(grown, std::ios::app | std::ios::binary) << "tail"; }
    EXPECT_FALSE(cache.Load("grown", 1, 32, 32, back));
    EXPECT_FALSE(std::filesystem::exists(grown));
    // A FIFO in an entry's place is no entry, and reading it never waits for a writer.
    const std::string fifo = cache.PathFor("fifo", 1, 32, 32);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_FALSE(cache.Load("fifo", 1, 32, 32, back));
    ASSERT_TRUE(cache.Store("fifo", 1, 32, 32, pixels));
    EXPECT_TRUE(cache.Load("fifo", 1, 32, 32, back));
  }
  // The temporary of a write that died an hour ago goes with the next cache; a fresh one stays.
  const std::string dead = dir.File("x@0000000000000001@32x32.argb.77-0.tmp");
  const std::string fresh = dir.File("x@0000000000000001@32x32.argb.78-0.tmp");
  testing_support::WriteFile(dead, "half");
  testing_support::WriteFile(fresh, "half");
  std::filesystem::last_write_time(dead, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  art::ArtDiskCache later(dir.path());
  EXPECT_FALSE(later.Load("x", 1, 32, 32, back));
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(fresh));
}

}  // namespace
