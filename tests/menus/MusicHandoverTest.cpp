// SPDX-License-Identifier: MIT
// The music handed over between the menu screens and the game: each kind keeps playing across
// screens of its own kind, and a music left half-way through its fade-out by a screen that was
// quickly left comes back up instead of leaving the next screen silent.
#include <gtest/gtest.h>

#include "audio/BaseManager.h"
#include "data/GlobalData.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "tests/menus/MenuFixture.h"

namespace menutest {
namespace {

using MusicHandoverTest = MenuTest;

float Volume(const engine::Ref<engine::GameObject>& music) {
  if (!music) return -1;
  const auto* source = music->GetComponent<engine::AudioSource>();
  return source ? source->volume : -1;
}

TEST_F(MusicHandoverTest, MenuMusicCarriesOverToTheMapAndHandsOverToTheGame) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  UntilMenuShown();
  const engine::Ref<engine::GameObject> menu = BaseManager::globalMenuMusic;
  ASSERT_TRUE(menu);
  ASSERT_TRUE(Press("GotoLevelScene"));
  UntilMapReady();
  EXPECT_EQ(BaseManager::globalMenuMusic.get(), menu.get());
  EXPECT_FALSE(BaseManager::globalGameMusic);

  engine().LoadScene("GameScene");
  Step(5 * kSeconds);
  EXPECT_FALSE(menu);  // faded out and gone
  EXPECT_TRUE(BaseManager::globalGameMusic);
  EXPECT_FLOAT_EQ(Volume(BaseManager::globalGameMusic), 1.f);
}

TEST_F(MusicHandoverTest, MenuMusicCutOffMidFadeComesBackOnTheHomeScreen) {
  GlobalData::LoadLevelData();
  Open("HomeScene");
  UntilMenuShown();
  Step(3 * kSeconds);  // full volume
  const engine::Ref<engine::GameObject> menu = BaseManager::globalMenuMusic;
  ASSERT_FLOAT_EQ(Volume(menu), 1.f);

  // Into a game and straight back out, while the menu music is still fading.
  engine().LoadScene("GameScene");
  Step(10);
  ASSERT_TRUE(menu);
  EXPECT_LT(Volume(menu), 1.f);
  engine().LoadScene("HomeScene");
  UntilMenuShown();
  Step(4 * kSeconds);
  ASSERT_TRUE(BaseManager::globalMenuMusic);
  EXPECT_FLOAT_EQ(Volume(BaseManager::globalMenuMusic), 1.f);
  EXPECT_TRUE(BaseManager::globalMenuMusic->GetComponent<engine::AudioSource>()->isPlaying());
  EXPECT_FALSE(BaseManager::globalGameMusic);
}

}  // namespace
}  // namespace menutest
