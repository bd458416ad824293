// SPDX-License-Identifier: MIT
// The game screen as content/ builds it: it loads and plays headless with a clean log, every
// reference the game's classes are set up with is filled, and every picture it names exists.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/BaseManager.h"
#include "board/Bubble.h"
#include "board/BubbleBoard.h"
#include "content/BubbleTemplates.h"
#include "content/Effects.h"
#include "content/Layout.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UIButton.h"
#include "engine/render/UIImage.h"
#include "engine/render/UIRect.h"
#include "engine/render/UIText.h"
#include "gameplay/ArrowController.h"
#include "gameplay/GameSceneController.h"
#include "gameplay/GameplayController.h"
#include "gameplay/SquirrelCounterController.h"
#include "menus/MovingQueue.h"
#include "tests/content/ContentFixture.h"

namespace contenttest {
namespace {

// Each test opens its own screen, mostly level 3, and reads the outcome from controller, controls
// or a search of the engine's objects. Checks of the wiring look straight after opening, because
// the creation steps run at once; checks of play step frames first, to get past the opening
// sequence. Tests of the templates instantiate the prefabs themselves and examine those copies,
// apart from the pieces already in play.
TEST_F(ContentTest, EachTeachingLevelOpensAndPlaysWithACleanLog) {
  for (int level : {1, 3, 6, 10}) {
    SCOPED_TRACE("level " + std::to_string(level));
    // All four levels share one capture, so it is emptied here to pin any problem on the level
    // named in the trace.
    log_->Clear();
    OpenGameScene(level);
    Step(360);  // the pan, "Ready Go!" and the first bubbles
    EXPECT_TRUE(controller->gameStarted);
    // The bubble is dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(controller->_loadedBubble);
    EXPECT_TRUE(controller->_waitingBubble);
    EXPECT_FALSE(controller->_loadedBubble->isMoving);
    EXPECT_EQ(Problems(), "");
  }
}

TEST_F(ContentTest, AFrameDrawsWithEveryPictureFound) {
  OpenGameScene(3);
  Step(240);
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(engine().render().RenderOffscreen(270, 480, pixels));
  // The pixels themselves are not examined. A picture that cannot be found is expected to leave a
  // warning while drawing, so the log is what decides.
  EXPECT_EQ(Problems(), "");
}

TEST_F(ContentTest, EveryPictureTheScreenNamesExists) {
  OpenGameScene(3);
  std::vector<engine::Sprite> named;
  // Inactive objects are included, because panels that start hidden name pictures too.
  for (auto* r : engine().FindObjectsOfType<engine::SpriteRenderer>(true)) named.push_back(r->sprite);
  for (auto* i : engine().FindObjectsOfType<engine::UIImage>(true)) named.push_back(i->sprite);
  // Sprites that are swapped in during play sit on no renderer yet, so the template tables, and
  // the long star bar further down, are added by hand.
  for (const auto& s : content::bubbles::BubbleSprites()) named.push_back(s);
  for (const auto& s : content::bubbles::RingSprites()) named.push_back(s);
  for (const auto& s : content::bubbles::ChangingSprites()) named.push_back(s);
  for (const auto& s : content::bubbles::BlankSprites()) named.push_back(s);
  for (const auto& s : content::bubbles::DotSprites()) named.push_back(s);
  named.push_back(controller->longStarBarSprite);
  for (const engine::Sprite& s : named) {
    // An empty sprite names no picture, so there is no file to look for.
    if (!s.empty()) { EXPECT_TRUE(ArtExists(s)) << s.name(); }
  }
}

TEST_F(ContentTest, EverySetUpFieldOfTheControllerIsFilled) {
  OpenGameScene(3);
  const GameplayController& c = *controller;
  // The values are worked out as the table is built, with sizes tested before elements are read.
  // The loop then reports by field name, so one gap does not hide the next.
  const struct {
    const char* field;
    bool filled;
  } fields[] = {
      {"StarTargetFlags", c.StarTargetFlags[0] && c.StarTargetFlags[1] && c.StarTargetFlags[2]},
      {"StarDisplay", c.StarDisplay.size() == 3 && c.StarDisplay[0] && c.StarDisplay[1] && c.StarDisplay[2]},
      {"BubblePrefab", static_cast<bool>(c.BubblePrefab)},
      {"LoadedPosition", c.LoadedPosition != nullptr},
      {"WaitingPosition", c.WaitingPosition != nullptr},
      {"ModePuzzlePrefab", static_cast<bool>(c.ModePuzzlePrefab)},
      {"PlayerSquirrel", c.PlayerSquirrel != nullptr},
      {"playerpig", c.playerpig != nullptr},
      {"PlayerCow", c.PlayerCow != nullptr},
      {"PlayerChick", c.PlayerChick != nullptr},
      {"PlayerDuck", c.PlayerDuck != nullptr},
      {"PlayerFox", c.PlayerFox != nullptr},
      {"PlayerGoat", c.PlayerGoat != nullptr},
      {"PlayerHorse", c.PlayerHorse != nullptr},
      {"PlayerJack", c.PlayerJack != nullptr},
      {"PlayerSheep", c.PlayerSheep != nullptr},
      {"touchableArea", c.touchableArea != nullptr},
      {"swapBubbleArea", c.swapBubbleArea != nullptr},
      {"SplitBar", c.SplitBar != nullptr},
      {"_shootArrow", c._shootArrow != nullptr},
      {"BubbleRemainBoard", c.BubbleRemainBoard != nullptr},
      {"SquirrelCounter", c.SquirrelCounter != nullptr},
      {"HUDBGEndless", c.HUDBGEndless != nullptr},
      {"RECT_ScoreBoard", c.RECT_ScoreBoard != nullptr},
      {"RECT_StarBar", c.RECT_StarBar != nullptr},
      {"RECT_StarRealBar", c.RECT_StarRealBar != nullptr},
      {"longStarBarSprite", !c.longStarBarSprite.empty()},
      {"txtCounter", c.txtCounter != nullptr},
      {"txtScore", c.txtScore != nullptr},
      {"txtGem", c.txtGem != nullptr},
      {"txtWinScore", c.txtWinScore != nullptr},
      {"txtEndlessWinScore", c.txtEndlessWinScore != nullptr},
      {"txtWinHighScore", c.txtWinHighScore != nullptr},
      {"txtLevelLabels", !c.txtLevelLabels.empty() && c.txtLevelLabels[0]},
      {"txtRemain", c.txtRemain != nullptr},
      {"ReadyGoText", c.ReadyGoText != nullptr},
      {"Starbar", c.Starbar != nullptr},
      {"subTextRoot", c.subTextRoot != nullptr},
      {"subBubbleTextPrefab", static_cast<bool>(c.subBubbleTextPrefab)},
      {"FireworkPrefab", static_cast<bool>(c.FireworkPrefab)},
      {"gameSceneController", c.gameSceneController != nullptr},
      {"_bubbleBoard", c._bubbleBoard != nullptr},
  };
  for (const auto& f : fields) EXPECT_TRUE(f.filled) << f.field;

  // The pieces the controller looks up or reaches through them.
  EXPECT_NE(engine().Find("gemText", true), nullptr);
  // The object is also looked up by this name, so renaming it would break that lookup even while
  // the reference stays filled.
  EXPECT_EQ(c.txtGem->gameObject()->name, "gemText");
  // The fill and the rectangle must belong to one object, or moving and sizing the rectangle would
  // leave the visible bar behind.
  EXPECT_EQ(c.Starbar->gameObject(), c.RECT_StarRealBar->gameObject());
  EXPECT_EQ(c.Starbar->fillMethod, engine::UIImage::FillMethod::Horizontal);
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_EQ(engine::Camera::main()->gameObject()->tag, "MainCamera");
  // This is half the view's height in world units: with the camera at height 0 the view runs from
  // -5 to 5, the lower edge that the stump test relies on.
  EXPECT_FLOAT_EQ(engine::Camera::main()->orthographicSize, 5.f);
  EXPECT_NE(engine::Camera::main()->gameObject()->GetComponent<MovingQueue>(), nullptr);
  // The screen was opened for level 3, so the label must already carry that number.
  EXPECT_EQ(c.txtLevelLabels[0]->text, "3");
}

TEST_F(ContentTest, TheScreenControlsAreSetUp) {
  OpenGameScene(3);
  const GameSceneController& g = *controls;
  EXPECT_TRUE(g.FadeObject && g.PauseMenu && g.WinMenu && g.EndlessWinMenu && g.LoseMenu && g.OptionMenu &&
              g.PauseButton);
  // A filled link is not enough: the controls must point back to this same controller.
  EXPECT_EQ(g.gamePlayController.get(), controller);
  for (engine::GameObject* panel :
       {g.PauseMenu.get(), g.WinMenu.get(), g.EndlessWinMenu.get(), g.LoseMenu.get(), g.OptionMenu.get()})
    EXPECT_FALSE(panel->activeSelf()) << panel->name;
  for (const auto& star : controller->StarDisplay) EXPECT_FALSE(star->activeSelf());
  EXPECT_TRUE(g.PauseButton->interactable);
}

TEST_F(ContentTest, TheGuideIsSetUp) {
  OpenGameScene(3);
  const ArrowController& a = *controller->_shootArrow;
  EXPECT_EQ(a.lengthNormal, content::layout::kGuideDots);
  EXPECT_EQ(static_cast<int>(a.ArrowParts.size()), a.lengthNormal);
  EXPECT_TRUE(a.DotObject);
  // Ten colours, as many as the ring, changing and blank sprite tables of the bubble template
  // hold.
  EXPECT_EQ(a.colorPack.size(), 10u);
  EXPECT_EQ(a.gameplayController.get(), controller);
  ASSERT_TRUE(a.extender);
  EXPECT_TRUE(a.extender->IsChildOf(a.gameObject())) << "hiding the guide must hide the bounce line";
  EXPECT_EQ(a.startPoint.get(), controller->LoadedPosition.get());
  EXPECT_EQ(a.LimitLevel, 11);
  EXPECT_EQ(a.lengthExtend, 2);  // level 3 keeps the short bounce line
  // Only x and y have to agree with the loaded bubble's place, so that the guide begins where the
  // shot does. The depth is left open.
  EXPECT_FLOAT_EQ(a.gameObject()->position().x, controller->LoadedPosition->position().x);
  EXPECT_FLOAT_EQ(a.gameObject()->position().y, controller->LoadedPosition->position().y);
  EXPECT_FALSE(a.gameObject()->activeSelf()) << "the guide waits for an aim";
}

TEST_F(ContentTest, TheBubbleTemplateIsComplete) {
  OpenGameScene(3);
  engine::GameObject* obj = engine().Instantiate(controller->BubblePrefab, {0, 0, 0}, {});
  const Bubble& b = *obj->GetComponent<Bubble>();
  EXPECT_TRUE(b.TheBubble && b.TheChangingBubble && b.TheRingSquirrel && b.TheBlankBubble && b.FrostyPrefab);
  // The loop below reads 18 entries by index, so a shorter table must stop the test first.
  ASSERT_EQ(b.BubbleSprites.size(), 18u);
  EXPECT_EQ(b.BubbleRingSprites.size(), 10u);
  EXPECT_EQ(b.ChangingBubbleSprites.size(), 10u);
  EXPECT_EQ(b.BlankBubbleSprites.size(), 10u);
  // The plain-part table: colours, then iron, wild, bomb, thunder, plasma, anchor, spare, "?".
  const char* expected[18] = {"bubble_01", "bubble_02", "bubble_03", "bubble_04", "bubble_05", "bubble_06",
                              "bubble_07", "bubble_08", "bubble_09", "bubble_10", "iron",      "wild",
                              "bomb",      "thunder",   "plasma",    "anchor",    "bubble_16", "placeholder"};
  for (size_t i = 0; i < 18; ++i) EXPECT_EQ(b.BubbleSprites[i].name(), expected[i]) << i;
  // Table positions count from 0 and picture names from 1, so index 2 holds ring_03.
  EXPECT_EQ(b.BubbleRingSprites[2].name(), "ring_03");

  auto* body = obj->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  // Together with the trigger shape checked below, this leaves movement to the game's code:
  // contacts can be noticed without physics pushing the bubble about.
  EXPECT_EQ(body->bodyType, engine::RigidbodyType2D::Kinematic);
  auto* shape = obj->GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(shape, nullptr);
  EXPECT_TRUE(shape->isTrigger);

  // Every part draws 0.44 across with its animation player switched off.
  for (const engine::Prefab* part :
       {&b.TheBubble, &b.TheChangingBubble, &b.TheRingSquirrel, &b.TheBlankBubble, &b.FrostyPrefab}) {
    engine::GameObject* p = engine().Instantiate(*part, obj);
    auto* r = p->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(r, nullptr) << part->name;
    // Twice the radius of 0.22 that the stump test uses, so the drawn bubble and that test agree
    // on its size.
    EXPECT_FLOAT_EQ(r->size.x, 0.44f) << part->name;
    auto* anim = p->GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr) << part->name;
    EXPECT_FALSE(anim->enabled()) << part->name;
  }
}

TEST_F(ContentTest, TheRingSquirrelPartCarriesItsSquirrelAsAChild) {
  OpenGameScene(3);
  engine::GameObject* obj = engine().Instantiate(controller->BubblePrefab, {0, 0, 0}, {});
  Bubble* b = obj->GetComponent<Bubble>();
  // The ring and badge checked below, both numbered 03, are what this value must select.
  b->SetBubbleColor(301, false);
  ASSERT_TRUE(b->ShowingPart);
  EXPECT_EQ(b->ShowingPart->GetComponent<engine::SpriteRenderer>()->sprite.name(), "ring_03");
  // The squirrel, and over it the colour's badge.
  ASSERT_EQ(b->ShowingPart->childCount(), 2);
  // The squirrel is found by position and the badge by name, so the squirrel has to be the first
  // child attached.
  EXPECT_EQ(b->ShowingPart->GetChild(0)->GetComponent<engine::SpriteRenderer>()->sprite.name(), "squirrel_in_bubble");
  EXPECT_EQ(b->ShowingPart->Find("Badge")->GetComponent<engine::SpriteRenderer>()->sprite.name(), "ring_badge_03");
  b->ClearPartChildren();
  // Removed children may stay attached until the frame is over, so one frame passes before they
  // are counted.
  Step();
  EXPECT_EQ(b->ShowingPart->childCount(), 0);
}

TEST_F(ContentTest, TheBoardTemplateCentresAFullRowBetweenTheWalls) {
  OpenGameScene(3);
  const engine::Prefab& board = controller->ModePuzzlePrefab;
  engine::GameObject* obj = engine().Instantiate(board);
  auto* b = obj->GetComponent<BubbleBoard>();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->BubblePrefab);
  const float firstCentre = board.position.x;
  // A full row is eleven bubbles with ten steps between the first and last centre, and
  // BUBBLE_RADIUS serves as the length of one step.
  const float lastCentre = firstCentre + 10 * Bubble::BUBBLE_RADIUS;
  // The row's midpoint must be the walls' midpoint. With walls placed evenly about 0, for example,
  // the first centre would have to lie five steps to the left of 0.
  EXPECT_NEAR((firstCentre + lastCentre) / 2, (GameplayController::LeftWall + GameplayController::RightWall) / 2, 1e-4);
}

TEST_F(ContentTest, TheSoundRegistryHoldsEveryClipAndTheFade) {
  OpenGameScene(3);
  const BaseManager* r = BaseManager::GetInstance();
  ASSERT_NE(r, nullptr);
  const struct {
    const char* name;
    const BaseManager::Clip& clip;
  } clips[] = {{"menuMusic", r->menuMusic},   {"gameMusic", r->gameMusic},   {"sfxSwap", r->sfxSwap},
               {"sfxThrow", r->sfxThrow},     {"sfxTouched", r->sfxTouched}, {"sfxReadyGo", r->sfxReadyGo},
               {"sfxVictory", r->sfxVictory}, {"sfxFailed", r->sfxFailed},   {"sfxButton", r->sfxButton},
               {"sfxBomb", r->sfxBomb},       {"sfxDrop", r->sfxDrop}};
  for (const auto& c : clips) {
    ASSERT_TRUE(c.clip) << c.name;
    // Each clip must bear the name of its field, so two clips exchanged by mistake fail even
    // though both fields are filled.
    EXPECT_EQ(c.clip->name(), c.name);
    // A clip that has its name but no sound in it would pass the checks above.
    EXPECT_GT(c.clip->length(), 0.f) << c.name;
  }
  ASSERT_TRUE(r->fadeClip);
  ASSERT_EQ(r->fadeClip->tracks.size(), 1u);
  const engine::PropertyTrack& fade = r->fadeClip->tracks[0];
  EXPECT_EQ(fade.property, engine::AnimProperty::Volume);
  EXPECT_EQ(fade.path, "");
  EXPECT_FLOAT_EQ(fade.curve.Evaluate(0), 0.f);
  // The end is read at the clip's own length, so the volume has to reach full just as the fade
  // finishes. The length itself is checked separately, to within a hundredth of 1.5.
  EXPECT_FLOAT_EQ(fade.curve.Evaluate(r->fadeClip->length), 1.f);
  EXPECT_NEAR(r->fadeClip->length, 1.5f, 0.01f);
  // The game music is handed over with that fade.
  ASSERT_TRUE(BaseManager::globalGameMusic);
  EXPECT_NE(BaseManager::globalGameMusic->GetComponent<engine::Animator>(), nullptr);
}

TEST_F(ContentTest, EndlessModeShowsItsOwnBar) {
  OpenGameScene(1, GlobalData::ENDLESS_MODE);
  EXPECT_TRUE(controller->HUDBGEndless->activeSelf());
  EXPECT_TRUE(controller->SplitBar->activeSelf());
  EXPECT_FALSE(controller->SquirrelCounter->activeSelf());
  // The search has to include inactive objects, since the text is expected to be hidden and an
  // ordinary search could miss it.
  EXPECT_FALSE(engine().Find("gemText", true)->activeSelf());
  // The controller's endless offsets land the long fill on the endless bar's carved track,
  // (35, 85) 470 x 14 from the top-left of the 540-wide bar.
  const engine::Rect fill = controller->RECT_StarRealBar->GetScreenRect();
  // Screen rectangles are in pixels; dividing by the scale brings them back to the 540-wide
  // reference, so the numbers below hold for any window size.
  const float k = engine().screen().UiScale();
  EXPECT_NEAR(fill.x / k, 35, 0.5f);
  EXPECT_NEAR(fill.w / k, 470, 0.5f);
  // The track starts at 85 and is 14 high, so its middle is 85 + 7 = 92. Comparing middles lets
  // the fill be thinner or thicker than the track.
  EXPECT_NEAR((fill.y + fill.h / 2) / k, 92, 0.5f);
}

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

// A new waiting bubble rises one unit into place: from where it is made until its top clears
// the stump's front rim it is drawn behind the stump's front and the grass under it, which
// cover the whole way up from below the screen.
TEST_F(ContentTest, ANewQueueBubbleRisesFromBehindTheStump) {
  OpenGameScene(3);
  engine::GameObject* front = engine().Find("WaitingPadFront");
  ASSERT_NE(front, nullptr);
  auto* cover = front->GetComponent<engine::SpriteRenderer>();
  const engine::Vec3 c = front->position();
  const float left = c.x - cover->size.x / 2, right = c.x + cover->size.x / 2;
  const float bottom = c.y - cover->size.y / 2;
  const engine::Vec3 seat = controller->WaitingPosition->position();
  const float radius = 0.22f;
  // Sideways the cover must reach past both edges of a bubble standing at the seat, or a sliver
  // would show beside the stump.
  EXPECT_LE(left, seat.x - radius);
  EXPECT_GE(right, seat.x + radius);
  // Where the rise starts, as far down as the screen shows it.
  EXPECT_LE(bottom, std::max(seat.y - 1 - radius, -engine::Camera::main()->orthographicSize));

  engine::GameObject* obj = engine().Instantiate(controller->BubblePrefab, seat, {});
  // This value gives a ring with a squirrel and a badge as children, so the drawing order is
  // tested on a bubble of several layers.
  obj->GetComponent<Bubble>()->SetBubbleColor(301, false);
  std::vector<engine::SpriteRenderer*> parts;
  obj->GetComponentsInChildren(parts, true);
  // The order must be strictly lower, because an equal one would not settle which of the two is
  // drawn in front. Inactive parts are held to it as well.
  for (engine::SpriteRenderer* r : parts) EXPECT_LT(r->sortingOrder, cover->sortingOrder);
}

}  // namespace
}  // namespace contenttest
