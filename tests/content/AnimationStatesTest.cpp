// SPDX-License-Identifier: MIT
// Every animation state the game's rules play exists on the template or object they play it
// on, and the effects that must remove themselves do.
#include <functional>
#include <string>
#include <vector>

#include "board/Bubble.h"
#include "content/BubbleTemplates.h"
#include "content/Effects.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "gameplay/SquirrelCounterController.h"
#include "tests/content/ContentFixture.h"

namespace contenttest {
namespace {

// Opens a real game scene in each test and reaches animators through the scene's own objects or
// fresh copies of its prefabs. States are either looked up by name or played, with frames stepped
// to see where the animator ends up. Removal is watched through an engine Ref, which turns false
// once its object is destroyed, where a raw pointer would dangle.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(ContentTest, EveryStateTheRulesPlayExists) {
  OpenGameScene(3);
  GameplayController& c = *controller;
  const engine::Prefab bubble = c.parts.BubblePrefab;
  // The part prefabs are fields of the Bubble component, so one bubble is instantiated to read
  // them from. The table's functions keep a reference to it, so it has to outlive the loop.
  engine::GameObject* holder = engine().Instantiate(bubble, {0, 0, 0}, {});
  const Bubble& b = *holder->GetComponent<Bubble>();
  auto copy = [&](const engine::Prefab& p) { return engine().Instantiate(p, {0, 0, 0}, {}); };
  const std::vector<std::string> breaks{"Broken", "BombBroken"};

  // Each row holds a function, not an object, so a copy is made only when the loop reaches its
  // row. With appends the break states to a part's own: the changing part is checked for Touched,
  // Broken and BombBroken.
  const struct {
    const char* what;
    std::function<engine::GameObject*()> object;
    std::vector<std::string> states;
  } table[] = {
      {"plain part", [&] { return copy(b.TheBubble); }, With(content::bubbles::PlainTouchStates(), breaks)},
      {"changing part", [&] { return copy(b.TheChangingBubble); }, With({"Touched"}, breaks)},
      {"ring-squirrel part", [&] { return copy(b.TheRingSquirrel); }, With({"Touched"}, breaks)},
      {"blank part", [&] { return copy(b.TheBlankBubble); }, With({"Touched"}, breaks)},
      {"frost overlay", [&] { return copy(b.FrostyPrefab); }, {"Die"}},
      {"ReadyGoText", [&] { return c.parts.ReadyGoText.get(); }, {"ReadyGoAppear"}},
      {"FadeObject", [&] { return controls->FadeObject.get(); }, {"FadeIn", "FadeOut"}},
      {"firework", [&] { return copy(c.parts.FireworkPrefab); }, {"Firework"}},
      {"face token", [&] { return copy(SquirrelCounterController::instance->facePrefab); }, {"End"}},
      {"little squirrel",
       [&] { return copy(SquirrelCounterController::instance->littleSquirrelPrefab); },
       {"Dropping", "Landing", "FadeoutAndDie"}},
      {"PlayerSquirrel", [&] { return c.parts.characters[0].get(); }, {"Player-Throw", "Victory"}},
      {"playerpig", [&] { return c.parts.characters[1].get(); }, {"Player-Throw", "Victory"}},
      {"PlayerCow", [&] { return c.parts.characters[2].get(); }, {"Player-Throw", "Victory"}},
      {"PlayerChick", [&] { return c.parts.characters[3].get(); }, {"Player-Throw", "Victory"}},
      {"PlayerDuck", [&] { return c.parts.characters[4].get(); }, {"Player-Throw", "Victory"}},
      {"PlayerFox", [&] { return c.parts.characters[5].get(); }, {"Player-Throw", "Victory"}},
      {"PlayerGoat", [&] { return c.parts.characters[6].get(); }, {"Player-Throw", "Victory"}},
      {"PlayerHorse", [&] { return c.parts.characters[7].get(); }, {"Player-Throw", "Victory"}},
      {"PlayerJack", [&] { return c.parts.characters[8].get(); }, {"Player-Throw", "Victory"}},
      {"PlayerSheep", [&] { return c.parts.characters[9].get(); }, {"Player-Throw", "Victory"}},
  };
  for (const auto& row : table) {
    engine::GameObject* obj = row.object();
    ASSERT_NE(obj, nullptr) << row.what;
    // The rules reach the player as GetComponentInChildren (parts, characters) or on the object.
    auto* anim = obj->GetComponentInChildren<engine::Animator>(true);
    // Stops the test here because the checks below dereference the animator.
    ASSERT_NE(anim, nullptr) << row.what;
    for (const std::string& state : row.states) {
      EXPECT_TRUE(anim->HasState(state)) << row.what << ": " << state;
      // EXPECT carries on after a failure, so the clip is read only if the state exists. The
      // length must be above zero because a state with an empty clip would exist and still show
      // nothing.
      if (anim->HasState(state)) { EXPECT_GT(anim->GetClip(state)->length, 0.f) << row.what << ": " << state; }
    }
  }
}

TEST_F(ContentTest, TheCharactersStartHiddenAndTheChosenOneShows) {
  OpenGameScene(3);  // "select" is 0 in a fresh store: the squirrel
  EXPECT_TRUE(controller->parts.characters[0]->activeSelf());
  for (int i = 1; i < 10; ++i) EXPECT_FALSE(controller->CharacterObject(i)->activeSelf()) << i;
  // Throwing and cheering return to the idle pose.
  engine::Animator* anim = controller->CharacterAnimator(0);
  ASSERT_NE(anim, nullptr);
  anim->Play("Player-Throw");
  // The bound goes with the 30 steps below: at 60 frames a second they last half a second, so a
  // longer throw could still be playing when Idle is expected.
  EXPECT_LT(anim->GetClip("Player-Throw")->length, 0.5f);
  Step(30);
  EXPECT_EQ(anim->currentState(), "Idle");
  anim->Play("Victory");
  EXPECT_GT(anim->GetClip("Victory")->length, 1.5f);
  // At 60 frames a second this is 4 seconds, which leaves room for a cheer that must itself run
  // longer than 1.5.
  Step(240);
  EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(ContentTest, TheTouchTriggerRestartsTheColoursTouchState) {
  OpenGameScene(3);
  engine::GameObject* obj = engine().Instantiate(controller->parts.BubblePrefab, {0, 0, 0}, {});
  Bubble* b = obj->GetComponent<Bubble>();
  b->SetBubbleColor(7, true);
  engine::Animator* anim = b->PartAnimator();
  ASSERT_NE(anim, nullptr);
  // Checked before any step: setting the colour has already put the part in the touch state for id
  // 7.
  EXPECT_EQ(anim->currentState(), "Touched-ID-7");
  Step();
  // The state's name is the same before and after the step, so it can't show whether the trigger
  // was used up. Only this check does.
  EXPECT_FALSE(anim->IsTriggerSet("Touch")) << "a trigger left set would fire on a later state";
  EXPECT_EQ(anim->currentState(), "Touched-ID-7");
}

TEST_F(ContentTest, UnfreezingCracksTheFrost) {
  OpenGameScene(3);
  engine::GameObject* obj = engine().Instantiate(controller->parts.BubblePrefab, {0, 0, 0}, {});
  Bubble* b = obj->GetComponent<Bubble>();
  b->SetBubbleColor(204, false);
  // UnFreeze is tested on an overlay that must exist first; id 204 is one that brings it.
  ASSERT_TRUE(b->Frosty);
  b->UnFreeze();
  // The overlay is read right after these two frames, while it still exists to be asked for its
  // state.
  Step(2);
  EXPECT_EQ(b->Frosty->GetComponent<engine::Animator>()->currentState(), "Die");
}

TEST_F(ContentTest, ShortLivedEffectsRemoveThemselves) {
  OpenGameScene(3);
  const struct {
    const char* what;
    std::function<engine::GameObject*()> make;
    int frames;
  } table[] = {
      {"firework",
       [&] {
         return engine().Instantiate(controller->parts.FireworkPrefab, {0, 0, -5}, {});
       },
       120},
      {"penalty text",
       [&] { return engine().Instantiate(controller->parts.subBubbleTextPrefab, controller->parts.subTextRoot.get()); },
       120},
      {"pop",
       [&] {
         content::effects::SpawnPop({0, 0, 0}, content::effects::BubbleTint(3));
         // The spawn call's result isn't used, so the object is found by name. The find has to
         // follow the spawn at once, before any step can remove the effect.
         return engine().Find("BubblePop");
       },
       60},
      {"bomb blast",
       [&] {
         content::effects::SpawnBombBlast({0, 0, 0});
         return engine().Find("BombBlast");
       },
       60},
  };
  for (const auto& row : table) {
    engine::GameObject* obj = row.make();
    ASSERT_NE(obj, nullptr) << row.what;
    // The Ref is taken before stepping, as `obj` must not be used once the effect has removed
    // itself.
    engine::Ref<engine::GameObject> ref = obj;
    // Each row has its own limit: 120 frames for the firework and the penalty text, 60 for the pop
    // and the blast. An effect may end sooner but not later.
    Step(row.frames);
    EXPECT_FALSE(ref) << row.what << " still there after " << row.frames << " frames";
  }
}

TEST_F(ContentTest, AFigureThatFadesOutIsRemoved) {
  OpenGameScene(3);
  engine::GameObject* figure =
      engine().Instantiate(SquirrelCounterController::instance->littleSquirrelPrefab, {0, 2, -1}, {});
  engine::Ref<engine::GameObject> ref = figure;
  Step(200);  // dropped and landed
  // The figure must outlast its landing, and the lines below use the raw pointer, so a figure
  // already gone ends the test here.
  ASSERT_TRUE(ref);
  EXPECT_NE(figure->GetComponent<engine::Animator>()->currentState(), "Dropping");
  // Played directly, so the removal seen below follows from this state and not from the drop,
  // which the figure has just survived.
  figure->GetComponent<engine::Animator>()->Play("FadeoutAndDie");
  Step(60);
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace contenttest
