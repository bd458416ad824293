// SPDX-License-Identifier: MIT
#pragma once
// A headless engine with its own art folder and data directory, a main camera (orthographic
// size 5: 96 pixels per world unit on the 540 x 960 screen) and helpers to draw a frame with
// the software renderer and read its pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/Storage.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/TestEngine.h"

namespace render_test {

// A solid square filling the viewBox, and one filled only on its left half.
inline std::string SolidSvg(const char* color, int w = 100, int h = 100) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
         "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\"><rect width=\"" + std::to_string(w) +
         "\" height=\"" + std::to_string(h) + "\" fill=\"" + color + "\"/></svg>";
}
inline const char* kLeftHalfRed =
    "<?xml version=\"1.0\"?>\n<!-- left half red -->\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\">"
    "<rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"#ff0000\"/></svg>";

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

constexpr uint32_t kBackground = 0x204060;
constexpr Rgb kBackgroundRgb{0x20, 0x40, 0x60};

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    engine::LogSystem::SetQuiet(true);
    std::filesystem::create_directories(assets_.path() + "/art");
    previousData_ = engine::Storage::DataDirectory();
    engine::Storage::SetDataDirectory(data_.path());
    MakeEngine();
  }
  void TearDown() override {
    engine_.reset();
    engine::Storage::SetDataDirectory(previousData_);
  }

  void MakeEngine() {
    engine_.reset();
    engine::EngineConfig config;
    config.assetsDir = assets_.path();
    engine_ = std::make_unique<engine::Engine>(config, std::make_unique<engine::HeadlessBackend>());
    engine::GameObject* cam = engine_->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>()->backgroundColor = engine::Color::Hex(kBackground);
  }

  void WriteArt(const std::string& name, const std::string& svg) {
    testing_support::WriteFile(assets_.File("art/" + name + ".svg"), svg);
  }

  engine::SpriteRenderer* AddSprite(const std::string& sprite, engine::Vec3 position, engine::Vec2 size) {
    engine::GameObject* o = engine_->CreateObject(sprite);
    o->localPosition = position;
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = engine::Sprite(sprite);
    r->size = size;
    return r;
  }

  // A canvas root and a child with a rect.
  engine::GameObject* Canvas() {
    if (!canvas_) canvas_ = engine_->CreateObject("Canvas");
    if (!canvas_->GetComponent<engine::UICanvas>()) canvas_->AddComponent<engine::UICanvas>();
    return canvas_;
  }
  engine::UIRect* AddRect(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = engine_->CreateObject(name, parent);
    return o->AddComponent<engine::UIRect>();
  }

  void Render(int w = 540, int h = 960) {
    width_ = w;
    ASSERT_TRUE(engine_->render().RenderOffscreen(w, h, pixels_));
  }
  Rgb At(int x, int y) const {
    uint32_t p = pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff), static_cast<int>(p & 0xff)};
  }
  // Pixels of the frame that are not the background, inside [x0, x1) x [y0, y1).
  int CountNonBackground(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (!(At(x, y) == kBackgroundRgb)) ++n;
    return n;
  }

  testing_support::TempDir assets_, data_;
  std::string previousData_;
  std::unique_ptr<engine::Engine> engine_;
  engine::GameObject* canvas_ = nullptr;
  std::vector<uint32_t> pixels_;
  int width_ = 540;
};

}  // namespace render_test
