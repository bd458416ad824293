/*
 * Predicts where a shot ends and what it would burst and drop, working on a copy of the board.
 * `Predict` moves the bubble frame by frame until it meets the mass or passes the board's top,
 * backs it up to a free cell and hands that cell to `Evaluate`. `Evaluate` adds the shot to its
 * own copy of the cells, marks what bursts, finds what is then left hanging on nothing, and turns
 * the counts into a score. The snapshot is never changed, so one predictor can answer for many
 * angles. `meets_` must hold a callable function and judge the same board position as the
 * snapshot.
 */
#include "tools/autoplay/ShotPredictor.h"

#include <cmath>
#include <deque>

#include "board/BoardGrid.h"
#include "gameplay/GameplayController.h"

namespace tools {
namespace {

constexpr float R = BoardGrid::R;
constexpr float kHalf = R * 0.5f;  // wall margin

}  // namespace

ShotPredictor::ShotPredictor(BoardSnapshot snapshot, std::function<bool(engine::Vec3)> meets)
    : snap_(std::move(snapshot)), meets_(std::move(meets)) {}

bool ShotPredictor::IsFullRow(int y) const { return BoardGrid::IsFullRow(y, snap_.isStartWithLeft); }

engine::Vec2 ShotPredictor::CellToWorld(int x, int y) const {
  engine::Vec3 o = BoardGrid::CellOffset(x, y, snap_.isStartWithLeft);
  return {snap_.boardPosition.x + o.x, snap_.boardPosition.y + o.y};
}

void ShotPredictor::WorldToCell(engine::Vec2 world, int& x, int& y) const {
  BoardGrid::Cell c = BoardGrid::CellAt({world.x - snap_.boardPosition.x, world.y - snap_.boardPosition.y, 0},
                                        snap_.isStartWithLeft);
  x = c.x;
  y = c.y;
}

int ShotPredictor::Find(int x, int y) const {
  for (size_t i = 0; i < snap_.bubbles.size(); ++i)
    if (snap_.bubbles[i].x == x && snap_.bubbles[i].y == y) return static_cast<int>(i);
  return -1;
}

ShotOutcome ShotPredictor::Predict(engine::Vec3 launcher, float degrees, int colourId, int speedDiv) const {
  ShotOutcome out;
  // Turns an angle counted from the right into one counted from straight up: 90 degrees gives a =
  // 0, so vx = 0 and vy = 1 / speedDiv; 30 degrees gives 60, so most of the step goes sideways.
  // `speedDiv` must not be 0.
  const float a = (90.f - degrees) * 3.1415927f / 180.f;
  float vx = std::sin(a) / static_cast<float>(speedDiv);
  float vy = std::cos(a) / static_cast<float>(speedDiv);
  float x = launcher.x, y = launcher.y;
  const float left = GameplayController::LeftWall + kHalf;
  const float right = GameplayController::RightWall - kHalf;
  for (int frame = 0; frame < 4000; ++frame) {
    x += vx;
    // The bubble is set on the margin before it is mirrored, so the overshoot is dropped and not
    // reflected.
    if (x < left) {
      x = left;
      vx = -vx;
    } else if (x > right) {
      x = right;
      vx = -vx;
    }
    y += vy;
    if (y < GameplayController::BotWall + kHalf) return out;
    // More than R below the lowest bubble the meeting test is not asked at all, so
    // `lowestBubblePos` must not be higher than the real lowest bubble.
    if (y < snap_.lowestBubblePos - R) continue;
    if (y > snap_.boardPosition.y || meets_({x, y, launcher.z})) break;
  }
  // Back up along the path to the first free cell, as the board does.
  float sx = vx / 10.f, sy = vy / 10.f;
  int cx = 0, cy = 0;
  for (int guard = 0; guard < 400; ++guard) {
    WorldToCell({x, y}, cx, cy);
    if (Find(cx, cy) < 0) break;
    x -= sx;
    y -= sy;
    if (x <= left) {
      x = left;
      sx = -sx;
    } else if (x >= right) {
      x = right;
      sx = -sx;
    }
  }
  out.lands = true;
  out.cellX = cx;
  out.cellY = cy;
  out.landingPoint = CellToWorld(cx, cy);
  Evaluate(out, colourId);
  return out;
}

void ShotPredictor::Evaluate(ShotOutcome& out, int colourId) const {
  std::vector<SnapBubble> cells = snap_.bubbles;
  // The shot goes in last, so its index is the size less one, and `burst`, `seen` and `held` are
  // sized to match this longer list.
  cells.push_back({out.cellX, out.cellY, colourId, 0, false});
  const int shot = static_cast<int>(cells.size()) - 1;
  auto find = [&](int x, int y) {
    for (size_t i = 0; i < cells.size(); ++i)
      if (cells[i].x == x && cells[i].y == y) return static_cast<int>(i);
    return -1;
  };
  auto neighbourIndices = [&](int i) {
    std::vector<int> result;
    const SnapBubble& b = cells[static_cast<size_t>(i)];
    for (BoardGrid::Cell c : BoardGrid::Neighbours(b.x, b.y, snap_.isStartWithLeft))
      if (int j = find(c.x, c.y); j >= 0) result.push_back(j);
    return result;
  };

  std::vector<char> burst(cells.size(), 0);
  // The shot's own group (frozen bubbles neither match nor pass).
  if (colourId >= 1 && colourId <= 10) {
    std::vector<int> group{shot};
    std::vector<char> seen(cells.size(), 0);
    seen[static_cast<size_t>(shot)] = 1;
    // The group grows while it is walked, which an index survives and an iterator would not.
    for (size_t k = 0; k < group.size(); ++k) {
      for (int j : neighbourIndices(group[k])) {
        const SnapBubble& b = cells[static_cast<size_t>(j)];
        if (seen[static_cast<size_t>(j)] || b.id != colourId || b.frozen) continue;
        seen[static_cast<size_t>(j)] = 1;
        group.push_back(j);
      }
    }
    // This counts the whole connected group without the shot, not just direct neighbours: a shot
    // touching one match that touches another gives 2, and the three burst.
    out.sameColourNeighbours = static_cast<int>(group.size()) - 1;
    if (group.size() >= 3)
      for (int i : group) burst[static_cast<size_t>(i)] = 1;
  } else if (colourId == 20) {  // a bomb: itself and everything within two links
    std::vector<int> ring{shot};
    burst[static_cast<size_t>(shot)] = 1;
    for (int step = 0; step < 2; ++step) {
      std::vector<int> next;
      for (int i : ring)
        for (int j : neighbourIndices(i))
          if (!burst[static_cast<size_t>(j)]) {
            burst[static_cast<size_t>(j)] = 1;
            next.push_back(j);
          }
      ring = next;
    }
  } else if (colourId == 19) {  // a wild bubble joins a neighbouring pair or more
    // Tries the shot as each neighbour's colour in turn and keeps the first that bursts anything.
    // The colour passed on is 1 to 10, so the call cannot come back into this branch; the probe is
    // already scored, hence the early return.
    for (int j : neighbourIndices(shot)) {
      int c = cells[static_cast<size_t>(j)].id;
      if (c < 1 || c > 10) continue;
      ShotOutcome probe = out;
      Evaluate(probe, c);
      if (probe.burst > 0) {
        out = probe;
        return;
      }
    }
  }
  // Thunder and plasma next to the landing.
  for (int j : neighbourIndices(shot)) {
    const SnapBubble& n = cells[static_cast<size_t>(j)];
    // Takes the whole row of the neighbour, with the shot itself if it landed in that row.
    if (n.id == 14) {
      for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].y == n.y) burst[i] = 1;
    } else if (n.id == 17) {
      // The shot carries `colourId` too, so it goes with the rest of that colour.
      burst[static_cast<size_t>(j)] = 1;
      for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].id == colourId) burst[i] = 1;
    }
  }
  int burstCount = 0;
  for (size_t i = 0; i < cells.size(); ++i)
    if (burst[i]) {
      ++burstCount;
      if (cells[i].special == 1) ++out.squirrels;
    }
  out.burst = burstCount;
  if (burstCount > 0) {
    // Held: reachable from row 0 or an anchor (never through iron as a root) over what is left.
    std::vector<char> held(cells.size(), 0);
    std::deque<int> queue;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (burst[i]) continue;
      // A 13 in row 0 does not hold itself up, but it is held, and passes the hold on, once a held
      // neighbour reaches it.
      if ((cells[i].y == 0 || cells[i].id == 15) && cells[i].id != 13) {
        held[i] = 1;
        queue.push_back(static_cast<int>(i));
      }
    }
    while (!queue.empty()) {
      int i = queue.front();
      queue.pop_front();
      for (int j : neighbourIndices(i)) {
        if (burst[static_cast<size_t>(j)] || held[static_cast<size_t>(j)]) continue;
        held[static_cast<size_t>(j)] = 1;
        queue.push_back(j);
      }
    }
    for (size_t i = 0; i < cells.size(); ++i)
      if (!burst[i] && !held[i]) {
        ++out.dropped;
        if (cells[i].special == 1) ++out.squirrels;
      }
  }
  // Burst and dropped bubbles clear the board; rescued squirrels can end the level early.
  out.score = static_cast<float>(out.burst) + 1.5f * static_cast<float>(out.dropped) +
              6.f * static_cast<float>(out.squirrels);
  // By the sum above, three burst, two dropped and one squirrel give 3 + 3 + 6 = 12. Without a
  // burst, one matching neighbour at cellY 5 gives 0.4 + 0.1 - 0.5 = 0.
  if (out.burst == 0) {
    // Nothing bursts: prefer building towards a group, high on the board.
    out.score = 0.4f * static_cast<float>(out.sameColourNeighbours) + 0.02f * static_cast<float>(out.cellY) - 0.5f;
  }
}

}  // namespace tools
