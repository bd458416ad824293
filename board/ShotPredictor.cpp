// SPDX-License-Identifier: MIT
#include "board/ShotPredictor.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "board/Bubble.h"
#include "board/BubbleBoard.h"
#include "board/BurstRules.h"
#include "board/IBubbleBoard.h"
#include "board/RulePass.h"
#include "board/ShotPhysics.h"
#include "board/endless/BubbleBoardEndless.h"
#include "data/BubbleIds.h"
#include "data/MapData.h"

namespace {

// Longer than any flight across the field and back.
constexpr int kMaxFlightFrames = 4000;

// One prediction's board: the snapshot's bubbles (indices 0..n-1, in board-list order) and the
// landed shot (index n), linked the way the board links a landing bubble: to its neighbours in
// neighbour order, and appended to each neighbour's own list. It is the model the shared
// processing pass (board/RulePass.h) runs over: bubbles leave it as the pass takes them, a
// burst thaws the frozen bubbles linked to it, and what leaves is written into the outcome.
// What only chance decides (a random colour, the changing bubbles' next colours) it does not
// know.
class Model {
 public:
  using Node = int;

  Model(const BoardSnapshot& snap, BoardGrid::Cell landing, int shotId, ShotOutcome& out)
      : base_(snap.bubbles),
        shot_(static_cast<int>(snap.bubbles.size())),
        shotId_(shotId),
        linksShot_(snap.bubbles.size() + 1, 0),
        onBoard_(snap.bubbles.size() + 1, 1),
        frozen_(snap.bubbles.size() + 1, 0),
        mark_(snap.bubbles.size() + 1, 0u),
        out_(out) {
    for (size_t i = 0; i < base_.size(); ++i) frozen_[i] = base_[i].frozen ? 1 : 0;
    for (const BoardGrid::Cell& c : BoardGrid::Neighbours(landing.x, landing.y, snap.isStartWithLeft)) {
      for (size_t i = 0; i < base_.size(); ++i) {
        if (base_[i].x != c.x || base_[i].y != c.y) continue;
        shotLinks_.push_back(static_cast<int>(i));
        linksShot_[i] = 1;
        break;
      }
    }
    landing_ = landing;
  }

  int shot() const { return shot_; }

  // ---- board (board-list order: the landed bubble goes in front)
  template <class F>
  void ForEachOnBoard(F f) const {
    if (OnBoard(shot_)) f(shot_);
    for (int i = 0; i < shot_; ++i)
      if (OnBoard(i)) f(i);
  }
  std::vector<int> BoardOrder() const {
    std::vector<int> order;
    order.reserve(base_.size() + 1);
    ForEachOnBoard([&](int i) { order.push_back(i); });
    return order;
  }
  int Row(int i) const { return CellOf(i).y; }
  int Column(int i) const { return CellOf(i).x; }
  int Special(int i) const { return i == shot_ ? 0 : base_[static_cast<size_t>(i)].special; }

  // ---- searches: the connection search over this model, as the board's GetConnectedBubble
  // runs it
  void Connected(int from, std::vector<int>& container, int times, int condition) {
    ++current_;
    for (int i : container) mark_[static_cast<size_t>(i)] = current_;
    container_ = &container;
    BurstRules::Search(*this, from, times, condition);
  }
  static void Seed(std::vector<int>& container, int n) { container.push_back(n); }
  void FreshMark() { ++current_; }
  bool InLastSearch(int i) const { return mark_[static_cast<size_t>(i)] == current_; }

  // ---- pending
  static void SetDelay(int, int) {}
  void AddPending(int i) {
    if (std::find(pending_.begin(), pending_.end(), i) == pending_.end()) pending_.push_back(i);
  }
  bool HasPending() const { return !pending_.empty(); }
  std::vector<int> TakePending() { return std::exchange(pending_, {}); }

  // ---- shot
  bool HasLast() const { return last_; }
  int Last() const { return shot_; }
  void ClearLast() { last_ = false; }
  void SetId(int, int id) { shotId_ = id; }
  void Recolour(int, int id) { shotId_ = id; }
  static int RandomColour() { return -1; }
  static void UpdateChanging() {}
  static void PassAgain() {}

  // ---- leaving
  void TakeOff(int i) { onBoard_[static_cast<size_t>(i)] = 0; }
  void Burst(int i) {
    for (size_t k = 0; k < LinkCount(i); ++k)
      if (int n = Link(i, k); Valid(n)) frozen_[static_cast<size_t>(n)] = 0;
    out_.burstCells.push_back(CellOf(i));
  }
  void Drop(int i) { out_.droppedCells.push_back(CellOf(i)); }

  // ---- reports (only the squirrels count for a prediction)
  static int Combo() { return 0; }
  static void SetCombo(int) {}
  static void ComboReward() {}
  static void FallReward(int) {}
  void SquirrelFreed() { ++out_.squirrels; }
  static void PassEnded() {}

  // ---- the search's view of the board (see BurstRules::Search)
  size_t LinkCount(int i) const {
    if (i == shot_) return shotLinks_.size();
    return base_[static_cast<size_t>(i)].links.size() + linksShot_[static_cast<size_t>(i)];
  }
  int Link(int i, size_t k) const {
    if (i == shot_) return shotLinks_[k];
    const std::vector<int>& links = base_[static_cast<size_t>(i)].links;
    return k < links.size() ? links[k] : shot_;
  }
  bool Valid(int i) const { return i >= 0 && OnBoard(i); }
  bool Taken(int i) const { return mark_[static_cast<size_t>(i)] == current_; }
  int Id(int i) const { return i == shot_ ? shotId_ : base_[static_cast<size_t>(i)].id; }
  bool Frozen(int i) const { return frozen_[static_cast<size_t>(i)] != 0; }
  void Take(int, int n) {
    mark_[static_cast<size_t>(n)] = current_;
    container_->push_back(n);
  }

 private:
  bool OnBoard(int i) const { return onBoard_[static_cast<size_t>(i)] != 0; }
  BoardGrid::Cell CellOf(int i) const {
    return i == shot_ ? landing_ : BoardGrid::Cell{base_[static_cast<size_t>(i)].x, base_[static_cast<size_t>(i)].y};
  }

  const std::vector<SnapBubble>& base_;
  int shot_;
  int shotId_;
  BoardGrid::Cell landing_;
  std::vector<int> shotLinks_;
  std::vector<char> linksShot_;
  std::vector<char> onBoard_;
  std::vector<char> frozen_;
  std::vector<unsigned> mark_;
  unsigned current_ = 0;
  std::vector<int>* container_ = nullptr;
  std::vector<int> pending_;
  bool last_ = true;
  ShotOutcome& out_;
};

}  // namespace

BoardSnapshot SnapshotOf(IBubbleBoard& board) {
  BoardSnapshot s;
  SnapshotInto(board, s);
  return s;
}

void SnapshotInto(IBubbleBoard& board, BoardSnapshot& s) {
  // Main thread only: one index serves every snapshot and keeps its buckets.
  static std::unordered_map<const Bubble*, int> index;
  index.clear();
  s.boardPosition = board.gameObject()->position();
  s.isStartWithLeft = board.getMapData() ? board.getMapData()->isStartWithLeft : true;
  s.lowestBubblePos = s.boardPosition.y;
  s.rootRow = 0;
  s.hasCeiling = true;
  s.driftPerFrame = 0;
  if (auto* endless = dynamic_cast<BubbleBoardEndless*>(&board)) {
    s.lowestBubblePos = BubbleBoardEndless::kRowTopUpBelow;
    s.rootRow = endless->TopRow();
    s.hasCeiling = false;
    s.driftPerFrame = endless->PlannedMove();
  }
  size_t n = 0;
  if (std::vector<engine::Ref<Bubble>>* list = board.getBubbleList()) {
    for (const auto& ref : *list) {
      Bubble* b = ref.get();
      if (!b || index.count(b)) continue;
      index[b] = static_cast<int>(n);
      if (s.bubbles.size() <= n) s.bubbles.emplace_back();
      SnapBubble& snap = s.bubbles[n++];
      snap.x = b->_positionX;
      snap.y = b->_positionY;
      snap.id = b->ID;
      snap.special = b->special;
      snap.frozen = b->isFreezed;
      snap.linkCount = static_cast<int>(b->linkedBubbles.size());
      snap.links.clear();
      s.lowestBubblePos = std::min(s.lowestBubblePos, b->gameObject()->position().y);
    }
  }
  s.bubbles.resize(n);
  for (const auto& [b, i] : index) {
    for (const auto& link : b->linkedBubbles) {
      auto it = index.find(link.get());
      if (it != index.end()) s.bubbles[static_cast<size_t>(i)].links.push_back(it->second);
    }
  }
}

ShotPredictor::ShotPredictor(BoardSnapshot snapshot) : snap_(std::move(snapshot)) {}

engine::Vec2 ShotPredictor::CellToWorld(int x, int y) const {
  engine::Vec3 o = BoardGrid::CellOffset(x, y, snap_.isStartWithLeft);
  return {snap_.boardPosition.x + o.x, snap_.boardPosition.y + o.y};
}

int ShotPredictor::Find(int x, int y) const {
  for (size_t i = 0; i < snap_.bubbles.size(); ++i)
    if (snap_.bubbles[i].x == x && snap_.bubbles[i].y == y) return static_cast<int>(i);
  return -1;
}

bool ShotPredictor::Meets(engine::Vec3 p, engine::Vec3 origin) const {
  for (const SnapBubble& b : snap_.bubbles) {
    if (!ShotPhysics::CanBeMet(static_cast<size_t>(b.linkCount))) continue;
    const engine::Vec3 o = BoardGrid::CellOffset(b.x, b.y, snap_.isStartWithLeft);
    if (ShotPhysics::Meets(origin + o, p)) return true;
  }
  return false;
}

ShotOutcome ShotPredictor::Predict(engine::Vec3 launcher, float degrees, int colourId, int speedDiv) const {
  ShotOutcome out = PredictLanding(launcher, degrees, speedDiv);
  if (out.lands) Evaluate(out, colourId);
  return out;
}

ShotOutcome ShotPredictor::PredictLanding(engine::Vec3 launcher, float degrees, int speedDiv) const {
  ShotOutcome out;
  engine::Vec2 v = ShotPhysics::FireVelocity(degrees, speedDiv);
  engine::Vec3 p = launcher;
  // The board moves before it looks at the flying bubble in each frame, the first included.
  engine::Vec3 origin = snap_.boardPosition;
  float lowest = snap_.lowestBubblePos;
  auto reaches = [&](engine::Vec3 at) {
    origin.y += snap_.driftPerFrame;
    lowest += snap_.driftPerFrame;
    auto meets = [&](engine::Vec3 q) { return Meets(q, origin); };
    if (!snap_.hasCeiling)
      return ShotPhysics::MeetsMass(at, lowest, meets) || ShotPhysics::MotionAt(at) == ShotPhysics::kAboveTop;
    return ShotPhysics::ReachesMass(at, origin.y, lowest, meets);
  };
  // The board first looks at a bubble in the frame it is fired, before its first step.
  bool met = reaches(p);
  for (int frame = 0; frame < kMaxFlightFrames && !met; ++frame) {
    const float vx = v.x;
    const int code = ShotPhysics::FlightStep(p, v, [](engine::Vec3& at) { return ShotPhysics::MotionAt(at); });
    if (v.x != vx) ++out.wallBounces;
    if (code == ShotPhysics::kBelowBottom) return out;
    met = reaches(p);
  }
  if (!met) return out;
  const ShotPhysics::Landing landing =
      ShotPhysics::LandingCell(p, v, origin, snap_.isStartWithLeft, [this](int x, int y) { return Find(x, y) >= 0; });
  out.lands = true;
  out.cellX = landing.cell.x;
  out.cellY = landing.cell.y;
  out.landingPoint = CellToWorld(out.cellX, out.cellY);
  return out;
}

void ShotPredictor::Evaluate(ShotOutcome& out, int colourId) const {
  Model m(snap_, {out.cellX, out.cellY}, colourId, out);
  // What the landing sets off at once, then the passes the board runs until the landed bubble
  // is settled (a wild bubble that adopts a group takes a second).
  RulePass::SetOffNeighbours(m, m.shot());
  const PassRules rules{snap_.rootRow, -1};
  for (int pass = 0; pass < 2; ++pass) {
    const RulePass::Result r = RulePass::Run(m, rules);
    if (r.groupSize >= 0) out.sameColourNeighbours = r.groupSize - 1;
    if (!r.again) break;
  }
  out.burst = static_cast<int>(out.burstCells.size());
  out.dropped = static_cast<int>(out.droppedCells.size());
  // Burst and dropped bubbles clear the board; rescued squirrels can end the level early.
  out.score =
      static_cast<float>(out.burst) + 1.5f * static_cast<float>(out.dropped) + 6.f * static_cast<float>(out.squirrels);
  if (out.burst == 0) {
    // Nothing bursts: prefer building towards a group, high on the board.
    out.score = 0.4f * static_cast<float>(out.sameColourNeighbours) + 0.02f * static_cast<float>(out.cellY) - 0.5f;
  }
}
