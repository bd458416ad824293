// SPDX-License-Identifier: MIT
// The engine semantics the game leans on: object lifetime, frame order, sequences, scenes.
#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "tests/support/TestEngine.h"

using namespace engine;
using testing_support::TestEngine;

namespace {

// Records the frame numbers of its lifecycle calls.
class Probe : public Component {
 public:
  // Stays null unless a test sets it, and then nothing is recorded. The vector must outlive the
  // engine, because OnDestroy still writes to it when the engine is torn down.
  std::vector<std::string>* log = nullptr;
  // -1 means Start has not run yet, which is how a test tells a waiting component from a started
  // one.
  long long startFrame = -1;
  int updates = 0;
  void Awake() override { Note("awake"); }
  void Start() override {
    startFrame = Engine::Current()->frameCount();
    Note("start");
  }
  void Update() override { ++updates; }
  void OnDestroy() override { Note("destroy"); }
  // The null check matters for a component added directly to an active object: Awake runs inside
  // AddComponent, before the caller has had a chance to set `log`. Such a probe records no
  // "awake". A prefab's Awake comes later, so there the entry appears.
  void Note(const std::string& what) {
    if (log) log->push_back(gameObject()->name + ":" + what);
  }
};

class Spawner : public Component {
 public:
  Ref<Probe> spawned;
  long long spawnFrame = -1;
  // Spawns on the first Update and then does nothing while the child lives. `spawned` is a Ref, so
  // it would read as none after the child's destruction and a new one would be made.
  void Update() override {
    if (spawned) return;
    spawnFrame = Engine::Current()->frameCount();
    spawned = Engine::Current()->CreateObject("child")->AddComponent<Probe>();
  }
};

class Sequencer : public Component {
 public:
  std::vector<long long> resumedAt;
  bool finished = false;
  // Notes the frame in which the wait resumed, so a test can subtract the frame it started in.
  // `finished` stays false if the sequence is stopped during the wait.
  Task WaitSeconds(float s) {
    co_await Wait(s);
    resumedAt.push_back(Engine::Current()->frameCount());
    finished = true;
  }
  // Has no end of its own: it resumes once a frame until it is stopped, or until its owner or the
  // object it is tied to is destroyed. A growing `resumedAt` therefore shows that it is still
  // running.
  Task Forever() {
    for (;;) {
      co_await NextFrame();
      resumedAt.push_back(Engine::Current()->frameCount());
    }
  }
  Task Inner() {
    co_await Wait(0.1f);
    resumedAt.push_back(Engine::Current()->frameCount());
  }
  // Awaits the same inner sequence twice, so the second wait may begin only after the first has
  // ended. A full run leaves two entries in `resumedAt`, both pushed by Inner.
  Task Outer() {
    co_await Inner();
    co_await Inner();
    finished = true;
  }
};

}  // namespace

TEST(EngineRefs, DestroyedObjectReadsAsNoneAndIsFreedAtTheDestroyPoint) {
  std::vector<std::string> log;
  TestEngine e;
  GameObject* obj = e->CreateObject("target");
  Probe* probe = obj->AddComponent<Probe>();
  probe->log = &log;
  // Both Refs are taken while the target is alive. They must turn to none by themselves, with
  // nobody resetting them, when the object and its component are freed.
  Ref<GameObject> ref = obj;
  Ref<Probe> probeRef = probe;
  e.Step();

  Destroy(obj);
  // Deferred: still there until this frame's destroy point.
  EXPECT_TRUE(ref);
  e.Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(log.back(), "target:destroy");
  EXPECT_EQ(e->Find("target"), nullptr);
}

TEST(EngineRefs, DelayedDestroyWaitsForItsTime) {
  TestEngine e;
  Ref<GameObject> ref = e->CreateObject("late");
  e.Step();
  Destroy(ref.get(), 0.5f);  // 30 frames
  // Steps are 1/60 s, so 0.5 s is 30 frames: after 29 the object must still be there, and the next
  // one takes it. Checking both sides catches an error of one frame either way.
  e.Step(29);
  EXPECT_TRUE(ref);
  e.Step();
  EXPECT_FALSE(ref);
}

TEST(EngineRefs, DestroyingAParentEndsItsChildrenAndComponents) {
  TestEngine e;
  GameObject* parent = e->CreateObject("parent");
  GameObject* child = e->CreateObject("child", parent);
  Ref<Probe> childProbe = child->AddComponent<Probe>();
  // Only the parent is named. The child's component has to go at the same destroy point, which the
  // Ref shows without touching freed memory.
  Destroy(parent);
  e.Step();
  EXPECT_FALSE(childProbe);
}

namespace {

// Lifecycle calls of every Counted in a test, added up.
struct Tally {
  int awake = 0, enable = 0, disable = 0, destroy = 0;
};

class Counted : public Component {
 public:
  // Keeps only the pointer, so the tally must outlive every component counting into it, including
  // those destroyed in engine teardown.
  explicit Counted(Tally* tally) : tally_(tally) {}
  void Awake() override { ++tally_->awake; }
  void OnEnable() override { ++tally_->enable; }
  void OnDisable() override { ++tally_->disable; }
  void OnDestroy() override { ++tally_->destroy; }

 private:
  Tally* tally_;
};

// Runs a hook of the test's on its way out (or on being switched off).
class Reacting : public Component {
 public:
  enum class When { Disable, Destroy };
  // `act` runs inside the hook itself, while the engine is still working through the object's
  // components. That is what lets a test change a component list in the middle of the walk.
  Reacting(When when, std::function<void(GameObject& self)> act) : when_(when), act_(std::move(act)) {}
  void OnDisable() override {
    if (when_ == When::Disable) act_(*gameObject());
  }
  void OnDestroy() override {
    if (when_ == When::Destroy) act_(*gameObject());
  }

 private:
  When when_;
  std::function<void(GameObject&)> act_;
};

}  // namespace

TEST(EngineRefs, HooksOnTheWayOutMayAddOrRemoveComponents) {
  using When = Reacting::When;
  // The bystander starts with one Counted, so `otherKeeps` is 1 when the hook leaves it alone, 2
  // when the hook adds one to it and 0 when the hook removes it.
  struct Case {
    const char* what;
    When when;
    int otherKeeps;  // live components left on the bystander object
    std::function<void(GameObject& self, GameObject& other, Tally& tally)> act;
  };
  const std::vector<Case> cases = {
      {"adds components to its own object", When::Disable, 1,
       [](GameObject& self, GameObject&, Tally& t) {
         for (int i = 0; i < 8; ++i) self.AddComponent<Counted>(&t);  // the list grows and moves
       }},
      {"adds a child with a component to its own object", When::Destroy, 1,
       [](GameObject& self, GameObject&, Tally& t) {
         self.engine().CreateObject("late child", &self)->AddComponent<Counted>(&t);
       }},
      {"adds a component to another object", When::Destroy, 2,
       [](GameObject&, GameObject& other, Tally& t) { other.AddComponent<Counted>(&t); }},
      {"removes a component of its own object", When::Disable, 1,
       [](GameObject& self, GameObject&, Tally&) { Destroy(self.GetComponent<Counted>()); }},
      {"removes a component of another object", When::Destroy, 0,
       [](GameObject&, GameObject& other, Tally&) { Destroy(other.GetComponent<Counted>()); }},
  };
  // Objects die in two ways, by Destroy and by a scene load, and each hook must work in both.
  // Every pairing gets a fresh engine and tally, so no count carries over.
  for (bool byLoad : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (byLoad ? ", by a scene load" : ", at the destroy point"));
      Tally tally;  // outlives the engine: teardown hooks count into it
      {
        TestEngine e;
        e->RegisterScene("A", [](Engine&) {});
        e->RegisterScene("B", [](Engine&) {});
        e->LoadSceneImmediately("A");
        GameObject* other = e->CreateObject("bystander");
        // Without this the load of "B" would take the bystander too, and the hook's raw `other`
        // pointer would not be good for the whole run.
        e->DontDestroyOnLoad(other);
        other->AddComponent<Counted>(&tally);
        GameObject* doomed = e->CreateObject("doomed");
        doomed->AddComponent<Counted>(&tally);
        // Placed between two Counted components, so when the hook acts there is a component on
        // either side of it in the list. The references it captures, `c` and `tally`, both outlive
        // the engine.
        doomed->AddComponent<Reacting>(c.when, [&c, other, &tally](GameObject& self) { c.act(self, *other, tally); });
        doomed->AddComponent<Counted>(&tally);
        Ref<GameObject> gone = doomed;
        e.Step();
        if (byLoad) e->LoadScene("B");
        else Destroy(doomed);
        e.Step(3);  // later frames walk the update and start lists (the sanitizer build checks them)
        EXPECT_FALSE(gone);
        EXPECT_EQ(static_cast<int>(other->components().size()), c.otherKeeps);
        // Awakes less destroys is the number still alive. When the hook adds to the other object:
        // 1 on the bystander, 2 on the doomed object and 1 added make 4 awakes, less 2 destroyed
        // leaves 2.
        EXPECT_EQ(tally.awake - tally.destroy, c.otherKeeps)
            << "every component made on the doomed object is destroyed";
        EXPECT_EQ(tally.enable - tally.disable, c.otherKeeps);
      }
      // The engine has gone out of scope here, taking the bystander with it, so nothing may be
      // left over: each awake has its destroy and each enable its disable.
      EXPECT_EQ(tally.awake, tally.destroy);
      EXPECT_EQ(tally.enable, tally.disable);
    }
  }
}

TEST(EngineRefs, AnOnDisableMayAddComponentsWhileItsObjectIsSwitchedOff) {
  Tally tally;
  TestEngine e;
  GameObject* obj = e->CreateObject("panel");
  obj->AddComponent<Reacting>(Reacting::When::Disable, [&tally](GameObject& self) {
    for (int i = 0; i < 8; ++i) self.AddComponent<Counted>(&tally);
  });
  obj->AddComponent<Counted>(&tally);  // still to be switched off when the list moves
  // The hook runs inside this call and adds eight components before the Counted that follows it
  // has been switched off. That one must still get its OnDisable, and the eight must not get one,
  // as they were never enabled.
  obj->SetActive(false);
  EXPECT_EQ(tally.awake, 9);
  EXPECT_EQ(tally.enable, 1) << "the ones added to an inactive object wait";
  EXPECT_EQ(tally.disable, 1);
  obj->SetActive(true);
  // The 1 from before plus the 9 now on the object, the old one and the eight added, makes 10. A
  // component enabled twice or missed would change the sum.
  EXPECT_EQ(tally.enable, 10);
  e.Step();
}

TEST(EngineFrames, ObjectsMadeDuringAFrameStartOnTheNext) {
  TestEngine e;
  Spawner* spawner = e->CreateObject("spawner")->AddComponent<Spawner>();
  // The spawner's Update makes the child during this frame. The child must get neither Start nor
  // Update in it, whatever its place in the update order.
  e.Step();
  ASSERT_TRUE(spawner->spawned);
  EXPECT_EQ(spawner->spawned->startFrame, -1);
  EXPECT_EQ(spawner->spawned->updates, 0);
  e.Step();
  EXPECT_EQ(spawner->spawned->startFrame, spawner->spawnFrame + 1);
}

TEST(EngineFrames, TemplateComponentsAwakeAfterTheWholeCopyIsBuilt) {
  std::vector<std::string> log;  // outlives the engine: OnDestroy writes to it at teardown
  TestEngine e;
  // The builder sets `log` before any Awake runs, which is why these probes can record theirs. The
  // expected order is parent first, then child.
  Prefab p{"thing", [&](GameObject& root) {
             root.AddComponent<Probe>()->log = &log;
             EXPECT_TRUE(log.empty());  // no Awake while building
             GameObject* kid = e->CreateObject("kid", &root);
             kid->AddComponent<Probe>()->log = &log;
           }};
  e->Instantiate(p, {1, 2, 0}, {});
  EXPECT_EQ(log, (std::vector<std::string>{"thing:awake", "kid:awake"}));
}

TEST(EngineSequences, WaitsResumeOnTheRightFrame) {
  struct Case {
    float seconds;
    long long frames;
  };
  // At 60 frames a second, 0.05 s is 3 frames and 0.3 s is 18. Neither 0 s nor exactly one frame's
  // time may take less or more than 1, so rounding errors in the sum of steps must not add a
  // frame.
  for (Case c : {Case{0.05f, 3}, Case{0.f, 1}, Case{1.f / 60.f, 1}, Case{0.3f, 18}, Case{1.0f, 60}}) {
    TestEngine e;
    Sequencer* s = e->CreateObject("seq")->AddComponent<Sequencer>();
    e.Step();
    long long started = e->frameCount();
    s->StartSequence(s->WaitSeconds(c.seconds));
    EXPECT_TRUE(s->resumedAt.empty()) << "a wait never finishes in the frame it was asked";
    // The two extra frames let a late resume still be recorded, so the check below reports the
    // wrong frame instead of an empty list. They also show that it resumes only once.
    e.Step(static_cast<int>(c.frames) + 2);
    ASSERT_EQ(s->resumedAt.size(), 1u) << c.seconds;
    EXPECT_EQ(s->resumedAt[0], started + c.frames) << c.seconds;
  }
}

TEST(EngineSequences, NestedSequencesRunInOrder) {
  TestEngine e;
  Sequencer* s = e->CreateObject("seq")->AddComponent<Sequencer>();
  e.Step();
  s->StartSequence(s->Outer());
  // Two waits of 0.1 s are 6 frames each, 12 in all, so 20 leaves room to finish. Comparing the
  // two entries with each other keeps the test independent of the frame in which the sequence
  // began.
  e.Step(20);
  ASSERT_EQ(s->resumedAt.size(), 2u);
  EXPECT_EQ(s->resumedAt[1] - s->resumedAt[0], 6);
  EXPECT_TRUE(s->finished);
  EXPECT_EQ(s->RunningSequenceCount(), 0);
}

TEST(EngineSequences, StopAllSequencesStopsThem) {
  TestEngine e;
  Sequencer* s = e->CreateObject("seq")->AddComponent<Sequencer>();
  s->StartSequence(s->Forever());
  s->StartSequence(s->WaitSeconds(0.1f));
  // Three frames are fewer than the 6 that 0.1 s needs, so both sequences are still running when
  // they are stopped. The ten steps afterwards would have been enough to finish the wait.
  e.Step(3);
  size_t seen = s->resumedAt.size();
  EXPECT_EQ(s->RunningSequenceCount(), 2);
  s->StopAllSequences();
  EXPECT_EQ(s->RunningSequenceCount(), 0);
  e.Step(10);
  EXPECT_EQ(s->resumedAt.size(), seen);
  EXPECT_FALSE(s->finished);
}

TEST(EngineSequences, DestroyingTheOwnerEndsItsSequences) {
  TestEngine e;
  GameObject* obj = e->CreateObject("seq");
  Sequencer* s = obj->AddComponent<Sequencer>();
  // Points into the component, so it may be read only before the object is destroyed. `before`
  // holds a copy of the count for that reason.
  std::vector<long long>* log = &s->resumedAt;
  s->StartSequence(s->Forever());
  e.Step(2);
  size_t before = log->size();
  EXPECT_GT(before, 0u);
  Destroy(obj);
  e.Step(5);  // must not resume into the freed component (the sanitizer build checks)
  SUCCEED();
}

TEST(EngineSequences, ASequenceTiedToAnotherObjectEndsWithIt) {
  TestEngine e;
  Sequencer* s = e->CreateObject("seq")->AddComponent<Sequencer>();
  GameObject* other = e->CreateObject("other");
  // The sequence runs on `s`, but its life is tied to `other`. `s` stays alive throughout, so its
  // `resumedAt` can still be read after the sequence has ended.
  s->StartSequence(s->Forever(), other);
  e.Step(2);
  Destroy(other);
  e.Step();
  // Counted after the frame that destroys `other`, since the sequence may still resume in that
  // frame before the destroy point.
  size_t n = s->resumedAt.size();
  e.Step(5);
  EXPECT_EQ(s->resumedAt.size(), n);
}

TEST(EngineScenes, KeptObjectsSurviveALoadAndTheRestGoAfterTheFrame) {
  TestEngine e;
  // Counts runs of A's builder: the load of "B" must not build A again, so it ends at 1.
  int builds = 0;
  e->RegisterScene("A", [&](Engine& en) {
    ++builds;
    en.CreateObject("fromA");
  });
  e->RegisterScene("B", [&](Engine& en) { en.CreateObject("fromB"); });
  e->LoadSceneImmediately("A");
  Ref<GameObject> kept = e->CreateObject("music");
  e->DontDestroyOnLoad(kept.get());
  Ref<GameObject> fromA = e->Find("fromA");
  ASSERT_TRUE(fromA);

  e->LoadScene("B");
  EXPECT_TRUE(fromA) << "a load takes effect after the current frame";
  e.Step();
  EXPECT_FALSE(fromA);
  EXPECT_TRUE(kept);
  EXPECT_NE(e->Find("fromB"), nullptr);
  EXPECT_EQ(e->activeScene(), "B");
  EXPECT_EQ(builds, 1);
}

TEST(EngineScenes, UnknownSceneLogsAnErrorAndChangesNothing) {
  TestEngine e;
  e->RegisterScene("A", [](Engine& en) { en.CreateObject("fromA"); });
  e->LoadSceneImmediately("A");
  // Capturing starts after the good load, so the first captured line belongs to the failed one.
  LogCapture logs;
  e->LoadScene("LevelSelect");
  // A load takes effect at the end of a frame, so only a step can show that the unknown name left
  // scene A in place.
  e.Step();
  EXPECT_TRUE(logs.Contains("LevelSelect"));
  EXPECT_EQ(logs.Lines().at(0).level, LogLevel::Error);
  EXPECT_EQ(e->activeScene(), "A");
  EXPECT_NE(e->Find("fromA"), nullptr);
}

TEST(EngineLookups, FindByNameAndTypeSkipInactiveUnlessAsked) {
  TestEngine e;
  GameObject* a = e->CreateObject("panel");
  a->AddComponent<Probe>();
  a->SetActive(false);
  EXPECT_EQ(e->Find("panel"), nullptr);
  EXPECT_EQ(e->Find("panel", true), a);
  EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
  EXPECT_NE(FindObjectOfType<Probe>(true), nullptr);
}

namespace {
// The main camera as a search of the tree finds it: tagged "MainCamera" first, else the first.
Camera* SearchedMainCamera(Engine& e) {
  Camera* first = nullptr;
  for (Camera* c : e.FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    if (c->gameObject()->tag == "MainCamera") return c;
    if (!first) first = c;
  }
  return first;
}
}  // namespace

TEST(EngineLookups, TheMainCameraFollowsCamerasComingGoingAndSwitchingOff) {
  TestEngine e;
  e->RegisterScene("A", [](Engine& en) { en.CreateObject("view A")->AddComponent<Camera>(); });
  e->RegisterScene("B", [](Engine&) {});
  Ref<GameObject> view, second;
  struct Case {
    const char* what;
    std::function<void()> step;
    bool found;
  };
  // The cases run in order on one engine and each builds on the state the last one left, so they
  // cannot be reordered or run alone. For example, "a camera made again" needs the object whose
  // camera component was just removed.
  const Case cases[] = {
      {"no camera", [] {}, false},
      {"one camera",
       [&] {
         view = e->CreateObject("view");
         view->AddComponent<Camera>();
       },
       true},
      {"disabled", [&] { view->GetComponent<Camera>()->SetEnabled(false); }, false},
      {"enabled again", [&] { view->GetComponent<Camera>()->SetEnabled(true); }, true},
      {"under an inactive parent",
       [&] {
         GameObject* holder = e->CreateObject("holder");
         view->SetParent(holder);
         holder->SetActive(false);
       },
       false},
      {"parent active again", [&] { view->parent()->SetActive(true); }, true},
      {"a tagged second one",
       [&] {
         second = e->CreateObject("second");
         second->tag = "MainCamera";
         second->AddComponent<Camera>();
       },
       true},
      {"the tagged one leaving",
       [&] {
         e->Destroy(second.get());
         e.Step();
       },
       true},
      {"its component removed",
       [&] {
         e->Destroy(view->GetComponent<Camera>());
         e.Step();
       },
       false},
      {"a camera made again", [&] { view->AddComponent<Camera>(); }, true},
      {"its object queued for destruction", [&] { e->Destroy(view.get()); }, true},
      {"its object gone", [&] { e.Step(); }, false},
      {"a scene with a camera", [&] { e->LoadSceneImmediately("A"); }, true},
      {"a scene without", [&] { e->LoadSceneImmediately("B"); }, false},
  };
  for (const Case& c : cases) {
    c.step();
    // Comparing with the search alone would pass if both wrongly gave null, so the expected
    // presence is stated for each case.
    EXPECT_EQ(Camera::main() != nullptr, c.found) << c.what;
    // Checked before any frame has run, so a change must show at once, and again after a step,
    // when deferred work has been done.
    EXPECT_EQ(Camera::main(), SearchedMainCamera(*e)) << c.what;
    e.Step();
    EXPECT_EQ(Camera::main(), SearchedMainCamera(*e)) << c.what << ", a frame later";
  }
  // A reload of the same screen hands over to its new camera.
  e->LoadSceneImmediately("A");
  // Held as a Ref, so it reads as none once the reload has destroyed the first camera. A raw
  // pointer could not show that, and the new camera might even get the same address.
  Ref<Camera> before = Camera::main();
  e->LoadSceneImmediately("A");
  EXPECT_FALSE(before);
  EXPECT_EQ(Camera::main(), e->Find("view A")->GetComponent<Camera>());
}

TEST(EngineTransforms, ChildrenFollowTheirParent) {
  TestEngine e;
  GameObject* parent = e->CreateObject("p");
  parent->localPosition = {1, 2, 0};
  parent->localEulerAngles = {0, 0, 90};
  GameObject* child = e->CreateObject("c", parent);
  child->localPosition = {1, 0, -0.5f};
  // The parent's quarter turn takes the child's (1, 0) to (0, 1), and adding the parent's (1, 2)
  // gives (1, 3). The turn is about z, so the depth of -0.5 passes through unchanged.
  Vec3 w = child->position();
  EXPECT_NEAR(w.x, 1, 1e-5);
  EXPECT_NEAR(w.y, 3, 1e-5);
  EXPECT_NEAR(w.z, -0.5f, 1e-5);
  // With `true` the world placement is kept: the child has no parent any more, so the 90 degrees
  // it had from the parent must now be its own.
  child->SetParent(nullptr, true);
  EXPECT_NEAR(child->position().y, 3, 1e-5);
  EXPECT_NEAR(child->eulerAngles().z, 90, 1e-4);
}

TEST(EngineRandom, DrawsStayInTheirRanges) {
  Random r(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    // Shows that the low end is really drawn. The upper end is excluded for integers, so Range(0,
    // 3) gives 0, 1 or 2, while the float range may return either end.
    sawLow |= v == 0;
    float f = r.Range(-50.f, 50.f);
    ASSERT_GE(f, -50.f);
    ASSERT_LE(f, 50.f);
  }
  EXPECT_TRUE(sawLow);
  // An empty integer range gives its low bound.
  EXPECT_EQ(r.Range(5, 5), 5);
}

// The draws are the engine's own, the same on every standard library; on this one they are the
// ones its uniform distribution gives, so runs recorded before keep their seeds' games.
TEST(EngineRandom, DrawsAreTheDesktopLibrarysDraws) {
  struct Span {
    int a, b;
  };
  // The last span is 4000000000 wide, more than an int can hold, so its width has to be worked out
  // in a larger or unsigned type. The others run from two values to 2^30.
  const Span spans[] = {{0, 2}, {0, 3}, {0, 7}, {-5, 5}, {1, 1000}, {0, 1 << 30}, {-2000000000, 2000000000}};
  for (uint64_t seed : {1ull, 7ull, 123456789ull}) {
    Random mine(seed);
    // Both generators start from one seed and must use up the same amount of numbers on each draw.
    // One extra or missing number would shift everything after it, so mixing spans and floats in
    // one run tests that too.
    std::mt19937_64 gen(seed);
    for (int i = 0; i < 3000; ++i) {
      const Span& s = spans[i % std::size(spans)];
      // The standard distribution includes its upper end and Range does not, hence the `- 1`.
      std::uniform_int_distribution<int> ints(s.a, s.b - 1);
      ASSERT_EQ(mine.Range(s.a, s.b), ints(gen)) << "seed " << seed << " draw " << i;
      std::uniform_int_distribution<uint32_t> steps(0, 1u << 24);
      // A whole number from 0 to 2^24 inclusive, divided by 2^24, gives t from 0 to 1 with both
      // ends possible. A float holds each of these numbers exactly. A draw of 2^23 gives t = 0.5,
      // and so -1 + 4 * 0.5 = 1.
      const float t = static_cast<float>(steps(gen)) / static_cast<float>(1u << 24);
      ASSERT_EQ(mine.Range(-1.f, 3.f), -1.f + 4.f * t) << "seed " << seed << " draw " << i;
    }
  }
}

namespace {
class PointerReader : public Component {
 public:
  std::vector<Vec3> downs;
  // Records on the frame of the press only, so holding the button adds nothing more. There must be
  // a main camera when a press arrives, as it is used without a check.
  void Update() override {
    Input& in = gameObject()->engine().input();
    if (in.GetMouseButtonDown(0)) downs.push_back(Camera::main()->ScreenToWorldPoint(in.mousePosition()));
  }
};
}  // namespace

TEST(EngineInput, AScriptedPointerReachesAComponentAtItsWorldPosition) {
  TestEngine e;
  GameObject* cam = e->CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->localPosition = {0, 1, -10};
  cam->AddComponent<Camera>();
  PointerReader* reader = e->CreateObject("reader")->AddComponent<PointerReader>();
  e.Step();
  // The pixel is worked out from the wanted world point, and the reader turns it back. The test
  // therefore needs no fixed screen size or zoom, and the small tolerance covers rounding both
  // ways.
  Vec2 px = Camera::main()->WorldToScreenPoint({1.25f, -2.5f, 0});
  e->input().QueuePointerDown(px);
  e->input().QueuePointerUp(px);  // same frame: the release arrives a frame later
  e.Step();
  ASSERT_EQ(reader->downs.size(), 1u);
  EXPECT_NEAR(reader->downs[0].x, 1.25f, 1e-3);
  EXPECT_NEAR(reader->downs[0].y, -2.5f, 1e-3);
  // Press and release were queued together, yet the button must read as held for this frame.
  // Otherwise a quick tap would pass unseen by components that look once a frame.
  EXPECT_TRUE(e->input().GetMouseButton(0));
  e.Step();
  EXPECT_TRUE(e->input().GetMouseButtonUp(0));
}
