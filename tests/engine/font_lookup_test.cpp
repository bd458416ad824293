// SPDX-License-Identifier: MIT
// Fonts found by family name through fontconfig, with the known paths as the last resort.
#include "engine/render/FontLookup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/FontLibrary.h"

namespace {

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

// fonts-dejavu-core is among the packages the build installs.
TEST(FontLookup, FindsAnInstalledFamilyAtEachWeightAndNothingForAnother) {
  const auto regular = engine::FindFontFamily("DejaVu Sans", false);
  ASSERT_TRUE(regular);
  EXPECT_EQ(FileName(regular->path), "DejaVuSans.ttf");
  EXPECT_FALSE(regular->bold);
  const auto bold = engine::FindFontFamily("dejavu sans", true);
  ASSERT_TRUE(bold);
  EXPECT_EQ(FileName(bold->path), "DejaVuSans-Bold.ttf");
  EXPECT_TRUE(bold->bold);
  // fontconfig offers its nearest font for any name; that is not the family asked for.
  EXPECT_FALSE(engine::FindFontFamily("Tovelin No Such Family", false));
}

TEST(FontLookup, TheGameTakesItsFaceFromTheLookup) {
  unsetenv("TOVELIN_FONT");
  const auto comfortaa = engine::FindFontFamily("Comfortaa", true);
  const auto dejavu = engine::FindFontFamily("DejaVu Sans", true);
  ASSERT_TRUE(comfortaa || dejavu);
  engine::FontLibrary fonts;
  EXPECT_EQ(fonts.FilePath(true), (comfortaa ? comfortaa : dejavu)->path);
}
