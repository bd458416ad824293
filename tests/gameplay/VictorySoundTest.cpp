// SPDX-License-Identifier: MIT
// How the end of a won level sounds, mixed from what the game played: the fireworks over the
// win panel stay few at a time, vary, thin out after the first seconds, and the effects with
// the game music at its loudest never reach full scale.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/FireworkSound.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "tests/gameplay/EndOfGameFixture.h"
#include "tests/support/MixDown.h"

namespace endtest {
namespace {

TEST_F(EndOfGameTest, TheFireworksSoundFestiveThenCalmAndTheMixKeepsHeadroom) {
  WriteRules({{7, {12, {100, 200, 300}, 1}}});
  WriteWinningLevel(7);
  // From the winning shot's burst (pops, the squirrel, the fall) through the bonus bubbles,
  // the victory sound, the stars popping and twenty seconds of fireworks.
  const long long won = WinByOneShot(7);
  StepUntil([this] { return controls->WinMenu->activeSelf(); }, 20 * kSeconds, "win panel");
  Step(20 * kSeconds);
  const testing_support::MixDown mix = testing_support::MixPlays(engine(), won - 2 * kSeconds);

  std::vector<long long> fireworks;
  std::set<std::string> kinds;
  for (const auto& v : mix.voices)
    if (v.clip.rfind("sfxFirework", 0) == 0) {
      fireworks.push_back(v.start);
      kinds.insert(v.clip);
    }
  ASSERT_FALSE(fireworks.empty());
  const long long first = fireworks.front();
  auto heard = [&](int fromSecond, int toSecond) {
    return std::count_if(fireworks.begin(), fireworks.end(), [&](long long f) {
      return f >= first + fromSecond * kSeconds && f < first + toSecond * kSeconds;
    });
  };
  EXPECT_LE(mix.MostAtOnce("sfxFirework"), content::effects::kFireworkVoices);
  EXPECT_EQ(kinds.size(), 3u);
  EXPECT_GE(heard(0, 4), 6);                  // festive
  EXPECT_LE(heard(16, 20) * 3, heard(0, 4));  // then calm

  const float music = testing_support::ClipPeak(engine(), "gameMusic");
  ASSERT_GT(music, 0.f);
  EXPECT_LE(testing_support::DecibelsFullScale(mix.peak + music), -1.f)
      << "effects peak " << testing_support::DecibelsFullScale(mix.peak) << " dBFS at frame " << mix.peakFrame
      << ", music " << testing_support::DecibelsFullScale(music) << " dBFS";
}

}  // namespace
}  // namespace endtest
