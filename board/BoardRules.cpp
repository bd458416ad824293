// SPDX-License-Identifier: MIT
#include "board/BoardRules.h"

#include <algorithm>
#include <utility>

#include "board/BoardCells.h"
#include "board/BoardHost.h"
#include "board/Bubble.h"
#include "board/RulePass.h"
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
// Starts a new search generation. Bumping the counter outdates all earlier stamps at once, so no
// bubble has to be cleared between searches. When the counter overflows it lands on 0, and the
// second increment moves it on to 1.
unsigned NextMark() {
  if (++g_searchMark == 0) ++g_searchMark;
  return g_searchMark;
}

}  // namespace

// ---------------------------------------------------------------- grid and links

Bubble* BoardRules::GetBubbleAtGrid(int x, int y) const {
  // With a cache this is a hash lookup, without one a walk of the list. Both answer with the first
  // live bubble in list order, so a bubble put at the front wins over another on the same cell.
  if (ctx_.cells) return ctx_.cells->At(*ctx_.bubbleList, x, y);
  for (const auto& ref : *ctx_.bubbleList) {
    Bubble* b = ref.get();
    if (b && b->_positionX == x && b->_positionY == y) return b;
  }
  return nullptr;
}

// Links `bubble` and its neighbours in both directions. Its grid position must already be set,
// because the neighbour cells are worked out from it. Empty cells add no link.
void BoardRules::SetBubbleLinks(Bubble* bubble) const {
  for (const BoardGrid::Cell& cell :
       BoardGrid::Neighbours(bubble->_positionX, bubble->_positionY, ctx_.isStartWithLeft)) {
    Bubble* n = GetBubbleAtGrid(cell.x, cell.y);
    if (!n) continue;
    bubble->linkedBubbles.emplace_back(n);
    // Only the neighbour's side is checked for a duplicate; the bubble's own side is simply
    // appended to. So this is meant to run once per placement, on a bubble that has no links yet.
    const bool listed = std::any_of(n->linkedBubbles.begin(), n->linkedBubbles.end(),
                                    [bubble](const engine::Ref<Bubble>& r) { return r.get() == bubble; });
    if (!listed) n->linkedBubbles.emplace_back(bubble);
  }
}

// Builds one bubble from the template and puts it on the board, fully linked. For example, with
// isStartWithLeft true, cell (3, 1) lies in a short row and ends up 3.5 pitches right of the board
// object and one pitch up. Returns null if the template has no Bubble component.
Bubble* BoardRules::CreateBubbleAt(const engine::Prefab& prefab, int x, int y, int color) const {
  engine::GameObject* board = ctx_.boardObject;
  engine::GameObject* obj = engine::Instantiate(prefab, board->position(), prefab.eulerAngles, board);
  obj->localPosition = BoardGrid::CellOffset(x, y, ctx_.isStartWithLeft);
  auto* bubble = obj->GetComponent<Bubble>();
  if (!bubble) {
    engine::Debug::LogError("BubbleBoard: the bubble template '" + prefab.name + "' carries no Bubble");
    // The instance is already a child of the board here, so it has to be destroyed or it would
    // stay there without belonging to the list.
    engine::Destroy(obj);
    return nullptr;
  }
  bubble->SetBubbleColor(color, false);
  // The position comes before the list, the cache and the links: Added() derives its key from it
  // and SetBubbleLinks() its neighbour cells.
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
template <class List>
struct BoardRules::LinkGraph {
  List& container;
  unsigned mark;

  static std::size_t LinkCount(const Bubble* b) { return b->linkedBubbles.size(); }
  static Bubble* Link(const Bubble* b, std::size_t i) { return b->linkedBubbles[i].get(); }
  // A link can outlast its bubble and then reads as null, which is what this tests.
  static bool Valid(const Bubble* b) { return b != nullptr; }
  bool Taken(const Bubble* b) const { return b->searchMark_ == mark; }
  static int Id(const Bubble* b) { return b->ID; }
  static bool Frozen(const Bubble* b) { return b->isFreezed; }
  // Passes the root on from bubble to bubble, so the delay is the distance to the start and not to
  // the previous step. With the root on (4, 0), a bubble on (6, -1) gets 2 + 1 = 3. If `from` has
  // no live root, `n` becomes its own root with delay 0.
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

namespace {
// These two overloads let Search() fill either a list of Refs or a plain vector of pointers.
Bubble* BubbleOf(const engine::Ref<Bubble>& ref) { return ref.get(); }
Bubble* BubbleOf(Bubble* b) { return b; }
}  // namespace

// "Already in the container" is a mark on the bubble, so the test costs nothing per visit.
template <class List>
void BoardRules::Search(Bubble* bubble, List& container, int times, int condition) {
  if (!bubble) return;
  const unsigned mark = NextMark();
  // Whatever the caller already put in the container is stamped with the new mark first, so
  // Taken() is true for it and the search can tell it from bubbles not yet collected.
  for (const auto& entry : container)
    if (Bubble* b = BubbleOf(entry)) b->searchMark_ = mark;
  LinkGraph<List> graph{container, mark};
  BurstRules::Search(graph, bubble, times, condition);
}

void BoardRules::GetConnectedBubble(Bubble* bubble, BubbleList& container, int times, int condition) {
  Search(bubble, container, times, condition);
}

// ---------------------------------------------------------------- the live board for the pass

// The shared pass (board/RulePass.h) over the board's own lists, reporting to the host.
class BoardRules::LiveBoard {
 public:
  using Node = Bubble*;
  // Holds nothing but references to the rules and their context, so it is cheap to make for one
  // call and must not outlive the BoardRules object.
  explicit LiveBoard(const BoardRules& rules) : r_(rules), ctx_(rules.ctx_) {}

  // ---- board
  template <class F>
  void ForEachOnBoard(F f) const {
    for (const auto& ref : *ctx_.bubbleList)
      if (Bubble* b = ref.get()) f(b);
  }
  // A snapshot in list order. Walking it stays valid while TakeOff() erases from the real list,
  // which would break an iteration over that list itself.
  std::vector<Node> BoardOrder() const {
    std::vector<Node> order;
    order.reserve(ctx_.bubbleList->size());
    ForEachOnBoard([&](Node b) { order.push_back(b); });
    return order;
  }
  static int Id(Node b) { return b->ID; }
  static int Row(Node b) { return b->_positionY; }
  static int Column(Node b) { return b->_positionX; }
  static int Special(Node b) { return b->special; }
  static std::size_t LinkCount(Node b) { return b->linkedBubbles.size(); }
  static Node Link(Node b, std::size_t i) { return b->linkedBubbles[i].get(); }
  static bool Valid(Node b) { return b != nullptr; }

  // ---- searches
  static void Connected(Node from, std::vector<Node>& container, int times, int condition) {
    Search(from, container, times, condition);
  }
  // Makes `n` a starting point: being its own root with delay 0, it is what bubbles reached from
  // it measure their delays against. The mark is not set here; Search() stamps the container's
  // contents when it begins.
  static void Seed(std::vector<Node>& container, Node n) {
    n->dieDelayCount = 0;
    n->rootDelay = n;
    container.push_back(n);
  }
  // Leaves an empty "last search": until another search runs, InLastSearch() is false for every
  // bubble.
  static void FreshMark() { NextMark(); }
  // Compares with the newest mark only, so ask before starting another search; the next one makes
  // these answers stale.
  static bool InLastSearch(Node b) { return b->searchMark_ == g_searchMark; }

  // ---- pending
  static void SetDelay(Node b, int steps) { b->dieDelayCount = steps; }
  void AddPending(Node b) const { r_.AddToPending(b); }
  bool HasPending() const { return !ctx_.nextProcessList->empty(); }
  // Empties the pending list before the pass works on it, so bubbles added meanwhile gather in a
  // fresh list and are not mixed into this batch. Entries destroyed while waiting are dropped.
  std::vector<Node> TakePending() const {
    BubbleList working = std::move(*ctx_.nextProcessList);
    ctx_.nextProcessList->clear();
    std::vector<Node> out;
    out.reserve(working.size());
    for (const auto& ref : working)
      if (Bubble* b = ref.get()) out.push_back(b);
    return out;
  }

  // ---- shot
  bool HasLast() const { return ctx_.lastFlyingBubble->get() != nullptr; }
  Node Last() const { return ctx_.lastFlyingBubble->get(); }
  void ClearLast() const { *ctx_.lastFlyingBubble = nullptr; }
  // Changes the ID alone, whereas Recolour() also hands the new ID to SetBubbleColor().
  static void SetId(Node b, int id) { b->ID = id; }
  static void Recolour(Node b, int id) {
    b->ID = id;
    b->SetBubbleColor(id, true);
  }
  int RandomColour() const { return r_.GetRandomColor(); }
  void UpdateChanging() const { r_.UpdateChangingBubbles(); }
  void PassAgain() const { *ctx_.needUpdateBoard = true; }

  // ---- leaving
  void TakeOff(Node b) const { r_.RemoveFromBoard(b); }
  // Burst and Drop differ in the flag given to DisconnectBubble() and in the host list they report
  // to. Taking the bubble off the board list is a separate step, TakeOff().
  void Burst(Node b) const {
    b->DisconnectBubble(true);
    ctx_.host->AddBubbleToKillList(b);
  }
  void Drop(Node b) const {
    b->DisconnectBubble(false);
    ctx_.host->AddBubbleToDropList(b);
  }

  // ---- reports
  int Combo() const { return ctx_.host->GetComboCount(); }
  void SetCombo(int count) const { ctx_.host->SetComboCount(count); }
  void ComboReward() const { ctx_.host->GiveComboReward(false, 1); }
  void FallReward(int size) const { ctx_.host->GiveComboReward(true, size); }
  void SquirrelFreed() const { ctx_.host->IncreaseSquirrel(); }
  void PassEnded() const { ctx_.host->BoardPassEnded(); }

 private:
  const BoardRules& r_;
  const BoardContext& ctx_;
};

// ---------------------------------------------------------------- landing

BoardGrid::Cell BoardRules::FindLandingCell(Bubble* b) const {
  // Works from the bubble's world position and velocity, so it must run before the bubble is
  // snapped to a cell. The bubble is not listed yet either, so it cannot count as occupying a cell
  // itself. If backing up fails, a cell is still returned after the warning, and the landing goes
  // on.
  engine::GameObject* go = b->gameObject();
  const ShotPhysics::Landing landing =
      ShotPhysics::LandingCell(go->position(), b->velocity, ctx_.boardObject->position(), ctx_.isStartWithLeft,
                               [this](int x, int y) { return GetBubbleAtGrid(x, y) != nullptr; });
  if (!landing.backedUp)
    engine::Debug::LogWarning("BubbleBoard: landing bubble could not back up to a free cell; taking the nearest one");
  return landing.cell;
}

// Turns a flying bubble into a board bubble: out of the flight, onto a cell, linked, listed, then
// its surroundings react. It ends by recording the bubble as the last shot and asking for a
// processing pass; the bursting is left to that pass.
void BoardRules::AddFlyingBubble(Bubble* b) const {
  if (!b) return;
  if (ctx_.flyingBubbles)
    std::erase_if(*ctx_.flyingBubbles, [b](const engine::Ref<Bubble>& r) { return r.get() == b; });
  if (ctx_.host) {
    ctx_.host->BubbleLanded(b);
    ctx_.host->PlayTouchSound();
  }

  b->isMoving = false;
  engine::GameObject* go = b->gameObject();
  go->tag = "bubble";
  go->SetParent(ctx_.boardObject, true);

  const BoardGrid::Cell cell = FindLandingCell(b);
  go->localPosition = BoardGrid::CellOffset(cell.x, cell.y, ctx_.isStartWithLeft);
  b->_positionX = cell.x;
  b->_positionY = cell.y;
  SetBubbleLinks(b);
  // Goes to the front, so lookups on this cell find the newcomer first.
  ctx_.bubbleList->insert(ctx_.bubbleList->begin(), engine::Ref<Bubble>(b));
  // Must directly follow the insertion. Added() accepts the change only if the list is exactly one
  // longer than it last knew, say 41 after 40; otherwise it drops the cache for a rebuild.
  if (ctx_.cells) ctx_.cells->Added(*ctx_.bubbleList, b, /*atFront=*/true);

  if (engine::Animator* anim = b->PartAnimator()) {
    anim->SetEnabled(true);
    anim->SetTrigger("Touch");
    anim->Play("Touched-ID-" + std::to_string(b->ID));
  }

  // The surroundings shiver (b itself again, reached back through a neighbour).
  BubbleList around;
  // Besides collecting bubbles, this search overwrites dieDelayCount and rootDelay on each one it
  // takes.
  GetConnectedBubble(b, around, 2, BurstRules::kAnyLink);
  for (const auto& ref : around)
    if (Bubble* n = ref.get()) n->PlayTouchAnimation();

  LiveBoard live(*this);
  RulePass::SetOffNeighbours(live, b);

  *ctx_.lastFlyingBubble = b;
  *ctx_.needUpdateBoard = true;
}

// ---------------------------------------------------------------- effects

bool BoardRules::IsPending(const Bubble* b) const {
  return std::any_of(ctx_.nextProcessList->begin(), ctx_.nextProcessList->end(),
                     [b](const engine::Ref<Bubble>& r) { return r.get() == b; });
}

// Keeps the pending list free of duplicates, so a bubble set off from several sides is processed
// once.
void BoardRules::AddToPending(Bubble* b) const {
  if (!IsPending(b)) ctx_.nextProcessList->emplace_back(b);
}

// Does nothing for a bubble that is not listed. Erasing keeps the order of the rest, which decides
// who is found first on a shared cell.
void BoardRules::RemoveFromBoard(const Bubble* b) const {
  auto& list = *ctx_.bubbleList;
  auto it = std::find_if(list.begin(), list.end(), [b](const engine::Ref<Bubble>& r) { return r.get() == b; });
  if (it == list.end()) return;
  list.erase(it);
  // Reported after the erase, because Removed() expects the list to be one shorter than it last
  // knew. The bubble must still carry its old grid position, which is used to find its cell.
  if (ctx_.cells) ctx_.cells->Removed(list, b);
}

void BoardRules::ActiveThunderEffect(Bubble* root) const {
  LiveBoard live(*this);
  RulePass::Thunder(live, root);
}

void BoardRules::ActivePlasmaEffect(int color) const {
  LiveBoard live(*this);
  RulePass::Plasma(live, color);
}

void BoardRules::UpdateChangingBubbles() const {
  for (const auto& ref : *ctx_.bubbleList) {
    Bubble* c = ref.get();
    // Bubbles already marked to die or waiting in the pending list keep their present colour, so
    // what they are processed as does not change under way.
    if (!c || c->showingKind != Bubble::PartKind::Changing || c->markedToKill || IsPending(c)) continue;
    const int colour = GetRandomColor();
    if (colour < 1) continue;  // cannot happen while c itself is a colour bubble on the board
    c->SetBubbleColor(BubbleIds::ChangingId(colour), true);
  }
}

// Moves the list out first, so the board already counts as empty while the host is being told. The
// cache gets no report; it notices the changed length at its next use.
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

// Picks a bubble rather than a colour, so colours with more bubbles own more of the picks. With
// colour bubbles A, A, B the count is 3, and pick 2 passes both As and returns B. Returns -1 if no
// colour bubble is left.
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
    // Bubbles ruled out by their number of links are skipped before any position is computed.
    if (!b || !ShotPhysics::CanBeMet(b->linkedBubbles.size())) continue;
    engine::GameObject* go = b->gameObject();
    const engine::Vec3 p = go->parent() == board ? origin + go->localPosition : go->position();
    if (ShotPhysics::Meets(p, position)) return true;
  }
  return false;
}

// Counts instead of using the list's size, since entries of destroyed bubbles can still be in the
// list.
int BoardRules::LiveBubbleCount() const {
  int n = 0;
  for (const auto& ref : *ctx_.bubbleList)
    if (ref) ++n;
  return n;
}

// ---------------------------------------------------------------- processing pass

void BoardRules::UpdateProcessList(const PassRules& rules) const {
  // The pass reports to the host without checking it, so without one nothing runs and the pending
  // list stays as it is.
  if (!ctx_.host) return;
  LiveBoard live(*this);
  RulePass::Run(live, rules);
}
