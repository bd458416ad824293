// SPDX-License-Identifier: MIT
// Timed effects: the squirrel face tokens and figures, one-shot sounds and music fades.
#include <gtest/gtest.h>

#include "audio/AudioHelper.h"
#include "audio/BaseManager.h"
#include "content/Effects.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "gameplay/LittleSquirrelController.h"
#include "gameplay/SquirrelCounterController.h"
#include "gameplay/SquirrelFaceController.h"
#include "tests/gameplay/GameScreenFixture.h"

namespace gameplaytest {
namespace {

// Runs sequences for the tests, as a screen controller would.
class Runner : public engine::Component {};

// Level 1 gets one row before each test, but a test opens the screen itself; the endless and sound
// tests do without it.
class EffectsTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    WriteLevel(1, true, {". 1 1 2 2 1 1 2 2 1 1"});
  }
  // The anchor the face tokens fly to (the object of the counter's behaviour).
  static engine::GameObject* Counter() { return SquirrelCounterController::instance->gameObject(); }
  // Looks only at the counter's direct children, in child order, which lets a test take index 0
  // for the token made first. The pointers are raw, so a test that steps past a token's end has to
  // hold an engine::Ref instead.
  std::vector<engine::GameObject*> Tokens() const {
    std::vector<engine::GameObject*> out;
    for (const auto& ch : Counter()->children())
      if (ch->GetComponent<SquirrelFaceController>()) out.push_back(ch.get());
    return out;
  }
  std::vector<LittleSquirrelController*> Figures() const {
    return engine_->get().FindObjectsOfType<LittleSquirrelController>();
  }
  static std::string State(engine::GameObject* o) { return o->GetComponent<engine::Animator>()->currentState(); }
  Runner* runner() {
    if (!runner_) runner_ = engine_->get().CreateObject("Runner")->AddComponent<Runner>();
    return runner_;
  }
  Runner* runner_ = nullptr;
};

// ---------------------------------------------------------------- squirrels

TEST_F(EffectsTest, FaceTokensFlyToTheCounterInASecondThenEndAndGo) {
  OpenScreen(1);
  SquirrelCounterController::CreateSquirrelFace({-2, -3, 0});  // far from the counter
  const auto first = Tokens();
  ASSERT_EQ(first.size(), 1u);
  // The target is in the counter's local space: it is compared with localPosition below and goes
  // through TransformPoint to give a world position for the second token.
  const engine::Vec3 end = first[0]->GetComponent<SquirrelFaceController>()->targetPosition;
  SquirrelCounterController::CreateSquirrelFace(Counter()->TransformPoint(end) + engine::Vec3{0, -1.5f, 0});  // near
  const auto tokens = Tokens();
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_TRUE(tokens[0]->activeSelf());
  const engine::Ref<engine::GameObject> far = tokens[0], near = tokens[1];

  // At 60 frames a second, 50 frames leave both tokens short of the target and 61 bring both to
  // it, so the flight time does not depend on the distance.
  Step(50);
  EXPECT_NE(far->localPosition, end);
  EXPECT_NE(near->localPosition, end);
  Step(11);  // one second after activation, give or take the last step
  for (const auto& t : {far, near}) {
    EXPECT_EQ(t->localPosition, end);
    EXPECT_EQ(State(t.get()), "End");
  }
  // 61 + 298 = 359 frames after the far token was made it is still there; three more, 362, are
  // past the six seconds (one of flight, five in the End state) and both are gone.
  Step(5 * 60 - 2);
  EXPECT_TRUE(far);
  Step(3);
  EXPECT_FALSE(far);
  EXPECT_FALSE(near);
}

TEST_F(EffectsTest, NoCounterNoToken) {
  OpenScreen(1);
  engine::Destroy(Counter());
  Step();
  SquirrelCounterController::CreateSquirrelFace({0, 0, 0});
  Step();
  EXPECT_TRUE(engine_->get().FindObjectsOfType<SquirrelFaceController>(true).empty());
  // The call makes a figure as well as a token when there is a counter; without one it makes
  // neither.
  EXPECT_TRUE(Figures().empty());
}

TEST_F(EffectsTest, PuzzleFigureDropsToTheGroundLineInThreeSeconds) {
  OpenScreen(1);
  SquirrelCounterController::CreateSquirrelFace({0.5f, 1.5f, 0});
  auto figures = Figures();
  ASSERT_EQ(figures.size(), 1u);
  engine::GameObject* f = figures[0]->gameObject();
  EXPECT_EQ(State(f), "Dropping");
  Step(90);
  // Half the time gives half the height, as a steady fall does; one speeding up evenly from rest
  // would have covered only a quarter of the way.
  EXPECT_NEAR(f->position().y, (1.5f + LittleSquirrelController::kGroundY) / 2, 0.05f);
  Step(90);
  EXPECT_FLOAT_EQ(f->position().y, LittleSquirrelController::kGroundY);
  EXPECT_GE(f->position().x, -2.f);
  EXPECT_LE(f->position().x, 2.f);
  Step();  // the landing is noticed on the frame after arrival
  EXPECT_EQ(State(f), "Landing");
  EXPECT_TRUE(LittleSquirrelController::publicList.empty());
}

TEST_F(EffectsTest, EndlessFiguresLineUpInSixPlacesAndTheSeventhFadesTheOldest) {
  GlobalData::gameMode = GlobalData::ENDLESS_MODE;
  std::vector<engine::Ref<engine::GameObject>> made;
  for (int i = 0; i < 8; ++i) {
    made.emplace_back(engine_->get().Instantiate(content::effects::LittleSquirrelPrefab(), {0, 2, -1}, {0, 0, 0}));
    // Checked before the Step, so the fade has to begin while the seventh is being made; the
    // second figure keeps dropping until the eighth arrives.
    if (i == 6) {
      EXPECT_EQ(State(made[0].get()), "FadeoutAndDie");  // as soon as the seventh comes in
      EXPECT_EQ(State(made[1].get()), "Dropping");
    }
    Step();
  }
  ASSERT_TRUE(made[1]);
  EXPECT_EQ(State(made[1].get()), "FadeoutAndDie");
  // With the Step at the loop's end the eighth figure, the last to start, gets 183 frames: the 180
  // of its drop and three to spare.
  Step(3 * 60 + 2);
  // The two faded figures have gone; the six others stand in their places, the seventh and
  // eighth where the first and second stood.
  const float expectedX[] = {-1.74f, -1.04f, -0.34f, 0.36f, 1.06f, 1.76f, -1.74f, -1.04f};
  // Place i is at -1.74 + 0.7 * (i % 6): i = 5 gives 1.76, and i = 6 starts again at -1.74.
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE("figure " + std::to_string(i + 1));
    const engine::GameObject* f = made[static_cast<size_t>(i)].get();
    if (i < 2) {
      EXPECT_EQ(f, nullptr) << "a faded figure stays";
      continue;
    }
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->position().x, expectedX[i], 1e-5);
    EXPECT_FLOAT_EQ(f->position().y, LittleSquirrelController::kGroundY);
  }
  // The list still counts the two figures that are gone, so its size here tells how many were
  // made, not how many stand.
  EXPECT_EQ(LittleSquirrelController::publicList.size(), 8u);
}

// ---------------------------------------------------------------- sounds

TEST_F(EffectsTest, TwoEffectsInOneFramePlayTogetherAndRemoveThemselves) {
  BaseManager* sounds = BaseManager::GetInstance();
  engine::GameObject* a = AudioHelper::CreatePlayAudioObject(sounds->sfxSwap, 1.f);
  engine::GameObject* b = AudioHelper::CreatePlayAudioObject(sounds->sfxThrow, 0.5f);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->name, "AudioPlayObject");
  EXPECT_EQ(a->position(), (engine::Vec3{0, 0, 0}));
  // The raw pointers dangle once the objects remove themselves; a Ref turns false instead.
  const engine::Ref<engine::GameObject> ra = a, rb = b;
  Step();
  const auto swap = Plays("sfxSwap"), thr = Plays("sfxThrow");
  ASSERT_EQ(swap.size(), 1u);
  ASSERT_EQ(thr.size(), 1u);
  EXPECT_EQ(swap[0].frame, thr[0].frame);
  EXPECT_FLOAT_EQ(thr[0].volume, 0.5f);
  EXPECT_FALSE(swap[0].loop);
  // Gone after the clip's 0.2 s.
  Step(10);
  // At 60 frames a second 0.2 s is 12 frames: 1 + 10 = 11 leave the object in place, and the
  // twelfth removes it.
  EXPECT_TRUE(ra);
  Step(1);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_EQ(AudioHelper::CreatePlayAudioObject(nullptr), nullptr);
}

TEST_F(EffectsTest, FadeOutDestroysTheMusicAboutOneSecondLaterFadeInKeepsIt) {
  BaseManager* sounds = BaseManager::GetInstance();
  engine::GameObject* music =
      AudioHelper::CreateGetFadeAudioObject(sounds->menuMusic, true, sounds->fadeClip, "Audio-MenuMusic");
  EXPECT_TRUE(music->keptAcrossLoads());
  auto* source = music->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(source->loop);
  EXPECT_FALSE(source->isPlaying());  // returned without playing
  const engine::Ref<engine::GameObject> ref = music;

  // The sign of the speed gives the direction and its size the rate: 0.5 needs two seconds, so 60
  // frames reach half volume and 130 are past the end.
  runner()->StartSequence(AudioHelper::FadeAudioObject(music, 0.5f));
  EXPECT_TRUE(source->isPlaying());
  Step(60);  // half-way through a fade-in at half speed
  EXPECT_NEAR(source->volume, 0.5f, 0.03f);
  Step(70);
  EXPECT_NEAR(source->volume, 1.f, 1e-3);
  EXPECT_TRUE(ref);

  // At speed -1 the fade takes 60 frames: 30 leave half the volume, and 62 are past the end, where
  // the object is destroyed and source with it.
  runner()->StartSequence(AudioHelper::FadeAudioObject(music, -1.f));
  Step(30);
  EXPECT_NEAR(source->volume, 0.5f, 0.03f);
  EXPECT_TRUE(ref);
  Step(32);
  EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, ObjectWithoutFadeAnimationStopsAtOnceOrJustStarts) {
  BaseManager* sounds = BaseManager::GetInstance();
  engine::GameObject* plain = AudioHelper::CreateGetFadeAudioObject(sounds->gameMusic);
  EXPECT_EQ(plain->name, "ReturnedAudioPlayObject");
  const engine::Ref<engine::GameObject> ref = plain;
  // With no fade clip given there is nothing to ramp: a positive speed only starts the sound, and
  // a negative one removes the object by the next frame.
  runner()->StartSequence(AudioHelper::FadeAudioObject(plain, 0.5f));
  EXPECT_TRUE(plain->GetComponent<engine::AudioSource>()->isPlaying());
  runner()->StartSequence(AudioHelper::FadeAudioObject(plain, -1.f));
  Step();
  EXPECT_FALSE(ref);
}

TEST_F(EffectsTest, DisableAllAudioSavesVolumesAndEnableGivesThemBack) {
  BaseManager* sounds = BaseManager::GetInstance();
  auto* a = AudioHelper::CreateGetFadeAudioObject(sounds->gameMusic)->GetComponent<engine::AudioSource>();
  auto* b = AudioHelper::CreateGetFadeAudioObject(sounds->menuMusic)->GetComponent<engine::AudioSource>();
  a->volume = 0.7f;
  b->volume = 0.3f;
  AudioHelper::DisableAllAudio();
  EXPECT_EQ(a->volume, 0.f);
  EXPECT_EQ(b->volume, 0.f);
  // Made while the sound is off, so no volume was stored for it; enabling sets it to 1 and
  // overwrites the 0.2.
  auto* late = AudioHelper::CreateGetFadeAudioObject(sounds->gameMusic)->GetComponent<engine::AudioSource>();
  late->volume = 0.2f;
  AudioHelper::EnableAllAudio();
  EXPECT_FLOAT_EQ(a->volume, 0.7f);
  EXPECT_FLOAT_EQ(b->volume, 0.3f);
  EXPECT_FLOAT_EQ(late->volume, 1.f);  // nothing saved for it

  AudioHelper::SetAudioEnable(false);
  EXPECT_EQ(engine::AudioListener::GetVolume(), 0.f);
  // Both switches act on the one listener volume, so the effects switch brings back what
  // SetAudioEnable turned off.
  AudioHelper::SetAudioSfxEnable(true);
  EXPECT_EQ(engine::AudioListener::GetVolume(), 1.f);
}

}  // namespace
}  // namespace gameplaytest
