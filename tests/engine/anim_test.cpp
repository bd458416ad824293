// SPDX-License-Identifier: MIT
// Animation: keyframe curves, states and triggers, playing backwards, loops, events and the
// object-removing end event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIImage.h"
#include "tests/support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

TEST(AnimCurve, InterpolatesBetweenKeys) {
  const AnimationCurve linear{{0, 0}, {1, 10}};
  const AnimationCurve steps = AnimationCurve::Steps({{0, 0}, {1, 10}});
  // The smooth curve eases at both ends: a quarter of the way, 3t² - 2t³ is 0.15625, so the value
  // is 1.5625 where the linear curve has 2.5.
  const AnimationCurve smooth = AnimationCurve::Smooth({{0, 0}, {1, 10}});
  const AnimationCurve bump{{0, 1}, {0.1f, 1.2f}, {0.2f, 1}};
  // Keys may be given in any order; halfway must still give 5.
  const AnimationCurve unordered{{1, 10}, {0, 0}};
  // Two keys at the same time make a jump. Just before 0.5 the first one counts, at 0.5 exactly
  // the second.
  const AnimationCurve jump{{0, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}};
  // The interpolation set on a key governs the stretch after it: the value holds 0 up to the key
  // at 1, then runs linearly from 4 to 8, giving 6 at 1.5.
  const AnimationCurve mixed{{0, 0, Interpolation::Step}, {1, 4}, {2, 8}};
  struct Case {
    const char* name;
    const AnimationCurve* curve;
    float time, value;
  } cases[] = {
      {"linear before", &linear, -1, 0}, {"linear start", &linear, 0, 0},     {"linear", &linear, 0.25f, 2.5f},
      {"linear end", &linear, 1, 10},    {"linear after", &linear, 5, 10},    {"step holds", &steps, 0.99f, 0},
      {"step lands", &steps, 1, 10},     {"smooth middle", &smooth, 0.5f, 5}, {"smooth eases", &smooth, 0.25f, 1.5625f},
      {"bump up", &bump, 0.05f, 1.1f},   {"bump top", &bump, 0.1f, 1.2f},     {"bump down", &bump, 0.15f, 1.1f},
      {"sorted", &unordered, 0.5f, 5},   {"before jump", &jump, 0.49f, 0},    {"at jump", &jump, 0.5f, 1},
      {"mixed step", &mixed, 0.9f, 0},   {"mixed linear", &mixed, 1.5f, 6},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.time), c.value, 1e-5f) << c.name;
  // A curve without keys evaluates to 0 and must not read a key that is not there.
  EXPECT_EQ(AnimationCurve{}.Evaluate(3), 0.f);
}

// One Step() is a frame of 1/60 second, and the frame counts in these tests rest on that. The
// event counters and the ended list add up over a whole test, so later checks include the earlier
// plays.
class AnimTest : public ::testing::Test {
 protected:
  TestEngine engine;
  GameObject* obj = nullptr;
  Animator* anim = nullptr;
  int endEvents = 0;
  int midEvents = 0;
  std::vector<std::string> ended;

  void SetUp() override {
    obj = engine->CreateObject("animated");
    anim = obj->AddComponent<Animator>();
    anim->onStateEnd = [this](const std::string& s) { ended.push_back(s); };
  }
  // Half a second moving x from 0 to 1, with an event half-way and one at the end.
  std::shared_ptr<AnimationClip> Slide(const std::string& name, bool loop = false) {
    // Half a second is 30 frames. The empty path means the animator's own object, and the events
    // count into the fixture through the captured this.
    auto clip = std::make_shared<AnimationClip>(name, 0.5f, loop);
    clip->PositionX("", {{0, 0}, {0.5f, 1}})
        .Event(0.25f, [this](GameObject&) { ++midEvents; })
        .Event(AnimationClip::kAtEnd, [this](GameObject&) { ++endEvents; });
    return clip;
  }
};

TEST_F(AnimTest, PlayedBackwardsEndsWhereItStartedAndFiresItsEndEvent) {
  anim->AddState("Fade", Slide("Fade"));
  anim->Play("Fade");
  // 29 of 30 frames: the clip must still be running, so that the next single step shows the exact
  // frame in which it ends.
  engine.Step(29);
  EXPECT_TRUE(anim->IsPlaying());
  EXPECT_EQ(endEvents, 0);
  engine.Step();
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(obj->localPosition.x, 1.f);
  EXPECT_EQ(endEvents, 1);
  EXPECT_EQ(midEvents, 1);

  anim->speed = -1;
  // The second argument is a normalised start time, so 1 is the clip's end. With a negative speed,
  // a start at 0 would leave nothing to play.
  anim->Play("Fade", 1.f);  // from the end, backwards
  EXPECT_TRUE(anim->IsPlaying());
  engine.Step();
  EXPECT_EQ(endEvents, 1) << "the end event of a backward play is at time 0";
  EXPECT_NEAR(obj->localPosition.x, 1.f - 1.f / 30.f, 1e-4f);
  // Together with the step before, 29 frames have run backwards, so the last one lands on 0.
  engine.Step(28);
  EXPECT_TRUE(anim->IsPlaying());
  engine.Step();
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(obj->localPosition.x, 0.f);
  EXPECT_FLOAT_EQ(anim->time(), 0.f);
  EXPECT_EQ(endEvents, 2);
  // The event halfway fires when it is passed in either direction, once on each of the two plays.
  EXPECT_EQ(midEvents, 2);
  EXPECT_EQ(ended, (std::vector<std::string>{"Fade", "Fade"}));

  engine.Step(10);  // an ended play stays ended
  EXPECT_EQ(endEvents, 2);
  EXPECT_FLOAT_EQ(obj->localPosition.x, 0.f);
}

TEST_F(AnimTest, NegativeStateSpeedTimesAnimatorSpeed) {
  anim->AddState("Out", Slide("Out"), -0.5f);
  anim->Play("Out", 1.f);
  engine.Step(30);
  // At speed -0.5 the 30 frames take 0.25 seconds off the 0.5 second clip, leaving 0.25.
  EXPECT_NEAR(anim->time(), 0.25f, 1e-4f);
  anim->speed = 2;  // -0.5 x 2: a second play's worth in the remaining 15 frames
  engine.Step(15);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_EQ(endEvents, 1);
}

TEST_F(AnimTest, TriggerMovesOnlyFromTheStateThatHasTheTransition) {
  anim->AddState("Idle", Slide("Idle", true));
  anim->AddState("Touched", Slide("Touched"));
  anim->AddState("Other", Slide("Other", true));
  anim->AddTransition("Idle", "Touch", "Touched");

  anim->Play("Other");
  // The transition belongs to Idle, so the trigger must not move the animator out of Other. It
  // stays set and takes effect in the first frame after Idle is played.
  anim->SetTrigger("Touch");
  engine.Step(5);
  EXPECT_EQ(anim->currentState(), "Other");
  EXPECT_TRUE(anim->IsTriggerSet("Touch")) << "kept until a transition uses it";

  anim->Play("Idle");
  engine.Step();
  EXPECT_EQ(anim->currentState(), "Touched");
  EXPECT_FALSE(anim->IsTriggerSet("Touch"));
  EXPECT_NEAR(anim->time(), 1.f / 60.f, 1e-5f) << "the new state starts from 0 and plays this frame";

  anim->SetTrigger("Touch");
  // A trigger withdrawn before the next frame must leave no trace, even though Idle has a
  // transition waiting for it.
  anim->ResetTrigger("Touch");
  anim->Play("Idle");
  engine.Step();
  EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimTest, ExitTransitionFollowsAStateThatPlayedOut) {
  // No length is given, so the clip takes it from its last key at 0.2 seconds.
  auto pop = std::make_shared<AnimationClip>("Pop");
  pop->Scale("Part", {{0, 1}, {0.1f, 1.2f}, {0.2f, 1}});
  EXPECT_FLOAT_EQ(pop->length, 0.2f);
  // Tracks find their target by the child's name, so this must match the path "Part" in the clip.
  GameObject* part = engine->CreateObject("Part", obj);
  anim->AddState("Pop", pop);
  anim->AddState("Idle", Slide("Idle", true));
  anim->AddExitTransition("Pop", "Idle");
  anim->Play("Pop");
  // Six frames are 0.1 seconds, the peak of the curve. Scale drives x and y and leaves z at 1.
  engine.Step(6);
  EXPECT_NEAR(part->localScale.x, 1.2f, 1e-4f);
  EXPECT_NEAR(part->localScale.y, 1.2f, 1e-4f);
  EXPECT_FLOAT_EQ(part->localScale.z, 1.f);
  EXPECT_EQ(obj->localScale.x, 1.f) << "the path names the child, not the animator's object";
  engine.Step(6);
  EXPECT_EQ(anim->currentState(), "Idle");
  // The last frame of Pop has to apply its end value before Idle takes over, or the part would
  // keep a slightly enlarged scale.
  EXPECT_FLOAT_EQ(part->localScale.x, 1.f);
  EXPECT_EQ(ended, std::vector<std::string>{"Pop"});
  EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(AnimTest, LoopingClipWrapsAndKeepsPlaying) {
  anim->AddState("Spin", Slide("Spin", true));
  anim->Play("Spin");
  engine.Step(40);  // 0.667 s into a 0.5 s loop
  // 40 frames are 0.667 seconds. Less one lap of 0.5 that leaves 0.167, a third of the way
  // through, so x is a third too.
  EXPECT_NEAR(anim->time(), 1.f / 6.f, 1e-4f);
  EXPECT_NEAR(obj->localPosition.x, 1.f / 3.f, 1e-3f);
  EXPECT_TRUE(anim->IsPlaying());
  EXPECT_EQ(endEvents, 1);
  EXPECT_EQ(midEvents, 1);
  engine.Step(80);  // 2 s in all: four laps
  EXPECT_EQ(endEvents, 4);
  EXPECT_EQ(midEvents, 4);
  EXPECT_TRUE(ended.empty()) << "a loop never ends";

  anim->speed = -1;  // backwards through the wrap at 0
  // One second backwards is two laps, each passing the halfway event once, which raises the count
  // from 4 to 6.
  engine.Step(60);
  EXPECT_NEAR(anim->time(), 0.f, 1e-3f);
  EXPECT_EQ(midEvents, 6);
}

TEST_F(AnimTest, IsPlayingTurnsFalseAtTheEnd) {
  auto blink = std::make_shared<AnimationClip>("Blink", 0.25f);
  // The track switches the object off at 0 and on from 0.1 seconds. The child must still be found
  // while it is inactive, or it could not be switched on again.
  blink->Active("Eye", AnimationCurve::Steps({{0, 0}, {0.1f, 1}}));
  GameObject* eye = engine->CreateObject("Eye", obj);
  anim->AddState("Blink", blink);
  EXPECT_FALSE(anim->IsPlaying());
  anim->Play("Blink");
  engine.Step();
  EXPECT_FALSE(eye->activeSelf());
  // 14 frames in all, about 0.233 of 0.25 seconds, so the clip ends with the next step.
  engine.Step(13);
  EXPECT_TRUE(eye->activeSelf());
  EXPECT_TRUE(anim->IsPlaying());
  engine.Step();
  EXPECT_FALSE(anim->IsPlaying());
  // A finished play keeps its state and its end time; only IsPlaying() changes.
  EXPECT_EQ(anim->currentState(), "Blink");
  EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.f);

  // The start is a fraction of the clip: half of 0.25 seconds is 0.125, set at once without a
  // step.
  anim->Play("Blink", 0.5f);
  EXPECT_NEAR(anim->time(), 0.125f, 1e-6f);
  EXPECT_TRUE(anim->IsPlaying());
  anim->Stop();
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(AnimTest, DisabledAnimatorDoesNotAdvance) {
  anim->AddState("Slide", Slide("Slide"));
  anim->Play("Slide");
  engine.Step(6);
  const float t = anim->time();
  const float x = obj->localPosition.x;
  anim->SetEnabled(false);
  // IsPlaying() is false while the animator is disabled, although the state and its time are kept.
  EXPECT_FALSE(anim->IsPlaying());
  engine.Step(20);
  EXPECT_FLOAT_EQ(anim->time(), t);
  EXPECT_FLOAT_EQ(obj->localPosition.x, x);
  anim->SetEnabled(true);  // no default state: it carries on where it was
  EXPECT_TRUE(anim->IsPlaying());
  engine.Step();
  // Only one frame has been added: the 20 frames spent disabled are not made up for.
  EXPECT_NEAR(anim->time(), t + 1.f / 60.f, 1e-6f);

  obj->SetActive(false);  // an inactive object freezes it too
  engine.Step(5);
  EXPECT_NEAR(anim->time(), t + 1.f / 60.f, 1e-6f);
}

TEST_F(AnimTest, DefaultStatePlaysOnEnableOrWaitsToBeStarted) {
  anim->AddState("Idle", Slide("Idle", true));
  anim->AddState("Fade", Slide("Fade"));
  anim->SetDefaultState("Idle");  // already enabled: starts now
  engine.Step(3);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_TRUE(anim->IsPlaying());
  anim->Play("Fade");
  anim->SetEnabled(false);
  anim->SetEnabled(true);  // enabling again goes back to the default state
  EXPECT_EQ(anim->currentState(), "Idle");

  // A fade that only runs when asked: time set first, then played backwards.
  GameObject* music = engine->CreateObject("music");
  auto* fade = music->AddComponent<Animator>();
  fade->AddState("Fade", Slide("Fade"));
  // With false the state becomes the default but is not started, so five frames later the object
  // has not moved.
  fade->SetDefaultState("Fade", false);
  engine.Step(5);
  EXPECT_FALSE(fade->IsPlaying());
  EXPECT_EQ(music->localPosition.x, 0.f);
  fade->SetNormalizedTime(1.f);
  // The speed is set before Play() so that the play starting at the end runs backwards from its
  // first frame.
  fade->SetStateSpeed(fade->defaultState(), -1.f);
  fade->Play(fade->defaultState(), fade->normalizedTime());
  int frames = 0;
  // The limit keeps a play that never ends from hanging the test; the frame count below would then
  // fail.
  while (fade->IsPlaying() && frames < 100) {
    engine.Step();
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  EXPECT_FLOAT_EQ(music->localPosition.x, 0.f);
}

TEST_F(AnimTest, UnknownStateOnlyWarns) {
  anim->AddState("Idle", Slide("Idle", true));
  // Half of 0.5 seconds puts the time at 0.25. No frame is stepped afterwards, so the check at the
  // end shows whether the failed Play() touched state or time.
  anim->Play("Idle", 0.5f);
  LogCapture log;
  anim->Play("Nope");
  EXPECT_TRUE(log.Contains("Nope"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_FLOAT_EQ(anim->time(), 0.25f);
}

TEST_F(AnimTest, EventsSeeTheirObjectAndMayRestartThePlay) {
  auto clip = std::make_shared<AnimationClip>("Chain", 0.5f);
  std::vector<std::string> seen;
  clip->Event(0, [&](GameObject& o) { seen.push_back("start:" + o.name); })
      .Event(0.1f,
             [&](GameObject& o) {
               seen.push_back("restart");
               // Switches the state from inside an event of the running clip. The animator must
               // then drop the rest of Chain's events.
               o.GetComponent<Animator>()->Play("Other");
             })
      .Event(0.2f, [&](GameObject&) { seen.push_back("never"); });
  anim->AddState("Chain", clip);
  anim->AddState("Other", Slide("Other"));
  anim->Play("Chain");
  engine.Step(1);
  EXPECT_EQ(seen, std::vector<std::string>{"start:animated"});
  anim->SetTime(0.05f);  // jumping does not fire what lies between
  engine.Step(6);        // passes 0.1 and switches before 0.2 is reached
  EXPECT_EQ(seen, (std::vector<std::string>{"start:animated", "restart"}));
  EXPECT_EQ(anim->currentState(), "Other");
  // These 30 frames would carry Chain well past its event at 0.2 if it were still running, so the
  // unchanged size shows that it is not.
  engine.Step(30);
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(AnimTest, ColourAndSpriteTracksReachRenderersAndLabels) {
  auto glow = std::make_shared<AnimationClip>("Glow");
  // Each track writes only the channel or property it names, so several of them can share one
  // object. The same calls must work on a sprite renderer, a label and a UI image.
  glow->Alpha("Halo", {{0, 0}, {0.5f, 1}})
      .Tint("Label", {{0, Color::White()}, {0.5f, Color{1, 0, 0, 0.5f}}})
      .Curve("Icon", AnimProperty::ColorG, {{0, 1}, {0.5f, 0}})
      .Sprites("Halo", {{0, Sprite("glow_a")}, {0.25f, Sprite("glow_b")}})
      .Sprites("Icon", {{0.4f, Sprite("icon_lit")}});
  auto* halo = engine->CreateObject("Halo", obj)->AddComponent<SpriteRenderer>();
  halo->color = {0.2f, 0.3f, 0.4f, 1};
  auto* label = engine->CreateObject("Label", obj)->AddComponent<TextMesh>();
  auto* icon = engine->CreateObject("Icon", obj)->AddComponent<UIImage>();
  icon->sprite = Sprite("icon_dim");
  anim->AddState("Glow", glow);
  anim->Play("Glow");

  engine.Step(15);  // 0.25 s
  EXPECT_NEAR(halo->color.a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(halo->color.r, 0.2f) << "an alpha track leaves the other channels alone";
  EXPECT_EQ(halo->sprite, Sprite("glow_b"));
  EXPECT_NEAR(label->color.g, 0.5f, 1e-4f);
  // Halfway from opaque white to alpha 0.5: alpha is 0.75, green has dropped to 0.5 and red stays
  // at 1.
  EXPECT_NEAR(label->color.a, 0.75f, 1e-4f);
  EXPECT_FLOAT_EQ(label->color.r, 1.f);
  EXPECT_NEAR(icon->color.g, 0.5f, 1e-4f);
  EXPECT_EQ(icon->sprite, Sprite("icon_lit")) << "before its first key a sprite track shows that key";

  // A renderer replaced mid-play is found again.
  engine::Destroy(halo->gameObject());
  // This step lets the destruction take effect, so that the new object of the same name is the
  // only Halo left to find.
  engine.Step();
  auto* fresh = engine->CreateObject("Halo", obj)->AddComponent<SpriteRenderer>();
  engine.Step(3);
  EXPECT_NEAR(fresh->color.a, 19.f / 30.f, 1e-3f);  // 19 frames in
  // The key at 0.25 seconds was passed before this renderer existed. The sprite must therefore be
  // applied again, not only at the moment a key is crossed.
  EXPECT_EQ(fresh->sprite, Sprite("glow_b"));
}

// The music fade: a volume clip played backwards from its end, the object removed once the
// animation is no longer playing (checked at the end of every frame).
class FadeOut : public Component {
 public:
  // music is taken by value so that the reference lives in the suspended sequence. The object may
  // disappear between two frames, so it is tested before each use after a wait.
  Task Run(Ref<GameObject> music) {
    auto* anim = music->GetComponent<Animator>();
    anim->SetStateSpeed(anim->defaultState(), -1.f);
    anim->Play(anim->defaultState(), 1.f);
    while (music && anim->IsPlaying()) co_await EndOfFrame();
    // The loop ends either because the fade is over or because the object is gone, and only in the
    // first case is there something to destroy.
    if (music) engine::Destroy(music.get());
  }
};

TEST_F(AnimTest, VolumeFadePlayedBackwardsSilencesThenRemovesTheMusic) {
  auto fade = std::make_shared<AnimationClip>("MusicFade");
  // The volume rises from 0 to 1 over one second, so played backwards it fades from full to silent
  // in 60 frames.
  fade->Volume("", {{0, 0}, {1, 1}});
  GameObject* music = engine->CreateObject("Audio-GameMusic");
  auto* source = music->AddComponent<AudioSource>();
  auto* player = music->AddComponent<Animator>();
  player->AddState(fade->name, fade);
  // The fade must not start by itself; it waits until Run() plays it.
  player->SetDefaultState(fade->name, false);
  // The reference turns false once the object is removed, which the raw pointer could not show.
  Ref<GameObject> ref = music;

  auto* runner = engine->CreateObject("controller")->AddComponent<FadeOut>();
  runner->StartSequence(runner->Run(ref));
  engine.Step(30);
  EXPECT_NEAR(source->volume, 0.5f, 1e-3f);
  // 59 of 60 frames: one frame's worth of volume is left, and the music object must still exist.
  engine.Step(29);
  EXPECT_TRUE(ref);
  EXPECT_NEAR(source->volume, 1.f / 60.f, 1e-3f);
  engine.Step();  // one second in: silent, and removed at this frame's destroy point
  EXPECT_FALSE(ref);
}

// Notes, during its own Update, whether the firework object is there.
class Watcher : public Component {
 public:
  Ref<GameObject> target;
  std::vector<std::string> notes;
  void Update() override {
    // The reference is tested first because isDestroying() may only be asked of an object that
    // still exists. "leaving" marks the time between the request to destroy and the removal.
    if (!target) notes.push_back("gone");
    else notes.push_back(target->isDestroying() ? "leaving" : "here");
  }
};

TEST_F(AnimTest, DestroyAtEndRemovesTheObjectAtTheFramesDestroyPoint) {
  // A tenth of a second is six frames, so the fifth step leaves the object alive and the sixth
  // ends it.
  auto burst = std::make_shared<AnimationClip>("Firework", 0.1f);
  burst->Scale("", {{0, 0.2f}, {0.1f, 1.5f}}).DestroyAtEnd();
  Prefab firework{"Firework", [&](GameObject& o) {
                    auto* a = o.AddComponent<Animator>();
                    a->AddState("Firework", burst);
                    // The default state plays on its own as soon as the object is created, so
                    // nothing has to call Play() on an instantiated firework.
                    a->SetDefaultState("Firework");
                  }};
  GameObject* fw = engine::Instantiate(firework, {1, 2, -5}, {});
  auto* watcher = engine->CreateObject("watcher")->AddComponent<Watcher>();  // updates after the animator
  watcher->target = fw;
  Ref<GameObject> ref = fw;
  engine.Step(5);
  EXPECT_TRUE(ref);
  engine.Step();  // the end is reached in this frame's Update
  EXPECT_FALSE(ref);
  // In the sixth frame the animator asks for the removal first and the watcher updates after it,
  // so it still finds the object but already marked. An immediate removal would give "gone"
  // instead.
  EXPECT_EQ(watcher->notes, (std::vector<std::string>{"here", "here", "here", "here", "here", "leaving"}));
  engine.Step();
  EXPECT_EQ(watcher->notes.back(), "gone");
}

}  // namespace
