// SPDX-License-Identifier: MIT
#include "board/BoardRules.h"

#include <algorithm>
#include <utility>

#include "audio/AudioHelper.h"
#include "audio/BaseManager.h"
#include "board/BoardCells.h"
#include "board/BoardHost.h"
#include "board/Bubble.h"
#include "board/BurstRules.h"
#include "board/ShotPhysics.h"
#include "data/BubbleIds.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

namespace {

using BubbleList = std::vector<engine::Ref<Bubble>>;

using BubbleIds::IsColour;
using BubbleIds::kBomb;
using BubbleIds::kPlasma;
using BubbleIds::kThunder;
using BubbleIds::kWild;

// Marks for the searches' "container holds n" test; 0 is never a live mark.
unsigned g_searchMark = 0;
unsigned NextMark() {
  if (++g_searchMark == 0) ++g_searchMark;
  return g_searchMark;
}

}  // namespace

// ---------------------------------------------------------------- grid and links

Bubble* BoardRules::GetBubbleAtGrid(int x, int y) const {
  if (ctx_.cells) return ctx_.cells->At(*ctx_.bubbleList, x, y);
  for (const auto& ref : *ctx_.bubbleList) {
    Bubble* b = ref.get();
    if (b && b->_positionX == x && b->_positionY == y) return b;
  }
  return nullptr;
}

void BoardRules::SetBubbleLinks(Bubble* bubble) const {
  for (const BoardGrid::Cell& cell :
       BoardGrid::Neighbours(bubble->_positionX, bubble->_positionY, ctx_.isStartWithLeft)) {
    Bubble* n = GetBubbleAtGrid(cell.x, cell.y);
    if (!n) continue;
    bubble->linkedBubbles.emplace_back(n);
    const bool listed = std::any_of(n->linkedBubbles.begin(), n->linkedBubbles.end(),
                                    [bubble](const engine::Ref<Bubble>& r) { return r.get() == bubble; });
    if (!listed) n->linkedBubbles.emplace_back(bubble);
  }
}

Bubble* BoardRules::CreateBubbleAt(const engine::Prefab& prefab, int x, int y, int color) const {
  engine::GameObject* board = ctx_.boardObject;
  engine::GameObject* obj = engine::Instantiate(prefab, board->position(), prefab.eulerAngles, board);
  obj->localPosition = BoardGrid::CellOffset(x, y, ctx_.isStartWithLeft);
  auto* bubble = obj->GetComponent<Bubble>();
  if (!bubble) {
    engine::Debug::LogError("BubbleBoard: the bubble template '" + prefab.name + "' carries no Bubble");
    engine::Destroy(obj);
    return nullptr;
  }
  bubble->SetBubbleColor(color, false);
  bubble->_positionX = x;
  bubble->_positionY = y;
  ctx_.bubbleList->emplace_back(bubble);
  if (ctx_.cells) ctx_.cells->Added(*ctx_.bubbleList, bubble, /*atFront=*/false);
  SetBubbleLinks(bubble);
  return bubble;
}

// ---------------------------------------------------------------- searches

// The live board as the connection search sees it: bubbles and their links. A bubble it takes
// goes into the container and measures its pop delay from where the search started.
struct BoardRules::LinkGraph {
  BubbleList& container;
  unsigned mark;

  static std::size_t LinkCount(const Bubble* b) { return b->linkedBubbles.size(); }
  static Bubble* Link(const Bubble* b, std::size_t i) { return b->linkedBubbles[i].get(); }
  static bool Valid(const Bubble* b) { return b != nullptr; }
  bool Taken(const Bubble* b) const { return b->searchMark_ == mark; }
  static int Id(const Bubble* b) { return b->ID; }
  static bool Frozen(const Bubble* b) { return b->isFreezed; }
  void Take(const Bubble* from, Bubble* n) const {
    if (Bubble* root = from->rootDelay.get()) {
      n->dieDelayCount = BoardGrid::GridDistance(root->_positionX, root->_positionY, n->_positionX, n->_positionY);
      n->rootDelay = root;
    } else {
      n->dieDelayCount = 0;
      n->rootDelay = n;
    }
    container.emplace_back(n);
    n->searchMark_ = mark;
  }
};

void BoardRules::GetConnectedBubble(Bubble* bubble, BubbleList& container, int times, int condition) {
  if (!bubble) return;
  // "Already in the container" is a mark on the bubble, so the test costs nothing per visit.
  const unsigned mark = NextMark();
  for (const auto& ref : container)
    if (Bubble* b = ref.get()) b->searchMark_ = mark;
  LinkGraph graph{container, mark};
  BurstRules::Search(graph, bubble, times, condition);
}

// ---------------------------------------------------------------- landing

namespace {

void PlayTouchSound() {
  BaseManager* registry = BaseManager::GetInstance();
  if (!registry) return;
  AudioHelper::CreatePlayAudioObject(registry->sfxTouched, 1.0f);
}

}  // namespace

BoardGrid::Cell BoardRules::FindLandingCell(Bubble* b) const {
  engine::GameObject* go = b->gameObject();
  const ShotPhysics::Landing landing =
      ShotPhysics::LandingCell(go->position(), b->velocity, ctx_.boardObject->position(), ctx_.isStartWithLeft,
                               [this](int x, int y) { return GetBubbleAtGrid(x, y) != nullptr; });
  if (!landing.backedUp)
    engine::Debug::LogWarning("BubbleBoard: landing bubble could not back up to a free cell; taking the nearest one");
  return landing.cell;
}

void BoardRules::AddFlyingBubble(Bubble* b) const {
  if (!b) return;
  if (ctx_.host) ctx_.host->BubbleLanded(b);
  PlayTouchSound();

  b->isMoving = false;
  engine::GameObject* go = b->gameObject();
  go->tag = "bubble";
  go->SetParent(ctx_.boardObject, true);

  const BoardGrid::Cell cell = FindLandingCell(b);
  go->localPosition = BoardGrid::CellOffset(cell.x, cell.y, ctx_.isStartWithLeft);
  b->_positionX = cell.x;
  b->_positionY = cell.y;
  SetBubbleLinks(b);
  ctx_.bubbleList->insert(ctx_.bubbleList->begin(), engine::Ref<Bubble>(b));
  if (ctx_.cells) ctx_.cells->Added(*ctx_.bubbleList, b, /*atFront=*/true);

  if (engine::Animator* anim = b->PartAnimator()) {
    anim->SetEnabled(true);
    anim->SetTrigger("Touch");
    anim->Play("Touched-ID-" + std::to_string(b->ID));
  }

  // The surroundings shiver (b itself again, reached back through a neighbour).
  BubbleList around;
  GetConnectedBubble(b, around, 2, BurstRules::kAnyLink);
  for (const auto& ref : around)
    if (Bubble* n = ref.get()) n->PlayTouchAnimation();

  around.clear();
  GetConnectedBubble(b, around, 1, BurstRules::kAnyLink);
  for (const auto& ref : around) {
    Bubble* n = ref.get();
    if (!n) continue;
    if (n->ID == kThunder) {
      ActiveThunderEffect(n);
    } else if (n->ID == kPlasma) {
      ActivePlasmaEffect(b->ID);
      AddToPending(n);
    }
  }

  *ctx_.lastFlyingBubble = b;
  *ctx_.needUpdateBoard = true;
}

// ---------------------------------------------------------------- effects

bool BoardRules::IsPending(const Bubble* b) const {
  return std::any_of(ctx_.nextProcessList->begin(), ctx_.nextProcessList->end(),
                     [b](const engine::Ref<Bubble>& r) { return r.get() == b; });
}

void BoardRules::AddToPending(Bubble* b) const {
  if (!IsPending(b)) ctx_.nextProcessList->emplace_back(b);
}

void BoardRules::RemoveFromBoard(const Bubble* b) const {
  auto& list = *ctx_.bubbleList;
  auto it = std::find_if(list.begin(), list.end(), [b](const engine::Ref<Bubble>& r) { return r.get() == b; });
  if (it == list.end()) return;
  list.erase(it);
  if (ctx_.cells) ctx_.cells->Removed(list, b);
}

void BoardRules::ActiveThunderEffect(Bubble* root) const {
  for (const auto& ref : *ctx_.bubbleList) {
    Bubble* t = ref.get();
    if (!t || t->_positionY != root->_positionY) continue;
    t->dieDelayCount = std::abs(t->_positionX - root->_positionX);
    AddToPending(t);
  }
}

void BoardRules::ActivePlasmaEffect(int color) const {
  int k = 1;
  for (const auto& ref : *ctx_.bubbleList) {
    Bubble* p = ref.get();
    if (!p || p->ID != color) continue;
    p->dieDelayCount = k++;
    AddToPending(p);
  }
}

void BoardRules::UpdateChangingBubbles() const {
  for (const auto& ref : *ctx_.bubbleList) {
    Bubble* c = ref.get();
    if (!c || c->showingKind != Bubble::PartKind::Changing || c->markedToKill || IsPending(c)) continue;
    const int colour = GetRandomColor();
    if (colour < 1) continue;  // cannot happen while c itself is a colour bubble on the board
    c->SetBubbleColor(BubbleIds::ChangingId(colour), true);
  }
}

void BoardRules::DropEveryThing() const {
  BubbleList all = std::move(*ctx_.bubbleList);
  ctx_.bubbleList->clear();
  for (const auto& ref : all) {
    Bubble* b = ref.get();
    if (!b) continue;
    b->DisconnectBubble(false);
    if (ctx_.host) ctx_.host->AddBubbleToDropList(b);
  }
}

int BoardRules::GetRandomColor() const {
  int count = 0;
  for (const auto& ref : *ctx_.bubbleList)
    if (Bubble* b = ref.get(); b && IsColour(b->ID)) ++count;
  if (count == 0) return -1;
  int pick = engine::RandomRange::Int(0, count);
  for (const auto& ref : *ctx_.bubbleList) {
    Bubble* b = ref.get();
    if (!b || !IsColour(b->ID)) continue;
    if (pick-- == 0) return b->ID;
  }
  return -1;
}

bool BoardRules::MeetAnyBubble(engine::Vec3 position) const {
  // Board bubbles are children of the unrotated, unscaled board object: their world position
  // is the board's plus their own offset, without walking the tree for each.
  engine::GameObject* board = ctx_.boardObject;
  const engine::Vec3 origin = board->position();
  for (const auto& ref : *ctx_.bubbleList) {
    Bubble* b = ref.get();
    if (!b || !ShotPhysics::CanBeMet(b->linkedBubbles.size())) continue;
    engine::GameObject* go = b->gameObject();
    const engine::Vec3 p = go->parent() == board ? origin + go->localPosition : go->position();
    if (ShotPhysics::Meets(p, position)) return true;
  }
  return false;
}

int BoardRules::LiveBubbleCount() const {
  int n = 0;
  for (const auto& ref : *ctx_.bubbleList)
    if (ref) ++n;
  return n;
}

// ---------------------------------------------------------------- processing pass

void BoardRules::UpdateProcessList(const PassRules& rules) const {
  BoardHost* host = ctx_.host;
  if (!host) return;
  Bubble* last = ctx_.lastFlyingBubble->get();
  BubbleList& connected = *ctx_.connectedList;

  if (last) {
    if (IsColour(last->ID)) {
      connected.clear();
      last->dieDelayCount = 0;
      last->rootDelay = last;
      connected.emplace_back(last);
      GetConnectedBubble(last, connected, -1, BurstRules::kSameColour);
      if (connected.size() >= BurstRules::kGroupToBurst) {
        const int combo = host->GetComboCount();
        host->SetComboCount(rules.comboLimit < 0 || combo < rules.comboLimit ? combo + 1 : combo);
        host->GiveComboReward(false, 1);
        for (const auto& ref : connected)
          if (Bubble* b = ref.get()) AddToPending(b);
      } else {
        host->SetComboCount(0);
      }
      connected.clear();
      *ctx_.lastFlyingBubble = nullptr;
    } else if (last->ID == kWild) {
      int w = -1;
      for (size_t i = 0; i < last->linkedBubbles.size(); ++i) {
        Bubble* n = last->linkedBubbles[i].get();
        if (!n || !IsColour(n->ID)) continue;
        connected.clear();
        GetConnectedBubble(n, connected, -1, BurstRules::kSameColour);
        w = n->ID;
        if (connected.size() >= BurstRules::kWildPair) {
          last->ID = n->ID;
          connected.clear();
          break;
        }
      }
      if (last->ID == kWild) {
        if (w == -1) w = GetRandomColor();
        // With no colour anywhere on the board the bubble stays wild and nothing bursts.
        if (w != -1) {
          last->ID = w;
          last->SetBubbleColor(w, true);
        }
        *ctx_.lastFlyingBubble = nullptr;
      }
      *ctx_.needUpdateBoard = true;
    } else if (last->ID == kBomb) {
      connected.clear();
      last->dieDelayCount = 0;
      last->rootDelay = last;
      connected.emplace_back(last);
      GetConnectedBubble(last, connected, BurstRules::kBombReach, BurstRules::kAnyLink);
      host->SetComboCount(host->GetComboCount() + 1);
      host->GiveComboReward(false, 1);
      for (const auto& ref : connected)
        if (Bubble* b = ref.get()) AddToPending(b);
      connected.clear();
      *ctx_.lastFlyingBubble = nullptr;
    }
    UpdateChangingBubbles();
  }

  if (!ctx_.nextProcessList->empty()) {
    BurstPending();
    DropUnheld(rules);
  }
}

void BoardRules::BurstPending() const {
  BoardHost* host = ctx_.host;
  BubbleList working = std::move(*ctx_.nextProcessList);
  ctx_.nextProcessList->clear();
  for (const auto& ref : working) {
    Bubble* b = ref.get();
    if (!b) continue;
    // Every burst bubble leaves the board list here, a still-frozen one too: left in the list
    // unlinked, the fall test would count its squirrel again or keep a dead root on the board.
    RemoveFromBoard(b);
    if (b->special == BubbleIds::kSpecialRingSquirrel) host->IncreaseSquirrel();
    b->DisconnectBubble(true);
    host->AddBubbleToKillList(b);
  }
}

void BoardRules::DropUnheld(const PassRules& rules) const {
  BoardHost* host = ctx_.host;
  *ctx_.needUpdateBoard = true;

  BubbleList held;
  unsigned heldMark = NextMark();  // no bubble carries it while `held` is empty
  const BubbleList board = *ctx_.bubbleList;
  for (const auto& ref : board) {
    Bubble* r = ref.get();
    if (!r || !BurstRules::HoldsMass(r->ID, r->_positionY, rules.rootRow)) continue;
    if (r->searchMark_ == heldMark) continue;  // already held through an earlier root
    held.emplace_back(r);
    GetConnectedBubble(r, held, -1, BurstRules::kAnyLink);
    heldMark = g_searchMark;  // the search marked every bubble of `held` with it
  }

  BubbleList falling;
  for (const auto& ref : board) {
    Bubble* b = ref.get();
    if (b && b->searchMark_ != heldMark) falling.emplace_back(b);
  }
  if (!falling.empty()) {
    host->GiveComboReward(true, static_cast<int>(falling.size()));
    for (const auto& ref : falling) {
      Bubble* f = ref.get();
      if (!f) continue;
      RemoveFromBoard(f);
      if (f->special == BubbleIds::kSpecialRingSquirrel) host->IncreaseSquirrel();
      f->DisconnectBubble(false);
      host->AddBubbleToDropList(f);
    }
  }
  host->BoardPassEnded();
}
