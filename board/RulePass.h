// SPDX-License-Identifier: MIT
#pragma once
// The processing pass, written once: what a landed bubble sets off at once (a thunder
// neighbour's row, a plasma neighbour's sweep), and the pass that follows it (the landed
// colour's group, a wild bubble's choice, a bomb's reach, bursting the pending bubbles,
// dropping what nothing holds). The boards run it over their live bubbles (board/BoardRules);
// the shot predictor runs it over its model of a snapshot (board/ShotPredictor), so a
// prediction and the board cannot disagree on a rule.
//
// The rules reach their board through a model `M` that names bubbles by a cheap `M::Node`
// (copied freely; valid for the whole pass) and supplies:
//   board:    template <class F> void ForEachOnBoard(F f)   every bubble on the board, in
//                                                            board-list order (live only)
//             std::vector<Node> BoardOrder()                 the same, as a copy
//             int Id(Node), Row(Node), Column(Node), Special(Node)
//             std::size_t LinkCount(Node); Node Link(Node, std::size_t); bool Valid(Node)
//   searches: void Connected(Node from, std::vector<Node>& container, int times, int condition)
//               the connection search (BurstRules::Search) into `container`, which it marks
//               whole; InLastSearch(Node) then names what that container holds
//             void Seed(std::vector<Node>& container, Node n)   n starts a group (pop delay 0)
//             void FreshMark()               InLastSearch names nothing until the next search
//   pending:  void SetDelay(Node, int steps); void AddPending(Node) (each bubble once);
//             bool HasPending(); std::vector<Node> TakePending()
//   shot:     bool HasLast(); Node Last(); void ClearLast()
//             void SetId(Node, int id)       the ID alone (a wild bubble adopting a group)
//             void Recolour(Node, int id)    ID and look (a lonely wild bubble)
//             int RandomColour()             a colour of the board, or -1 (none, or not known)
//             void UpdateChanging()          changing bubbles take their next colours
//             void PassAgain()               another pass is due in the next frame
//   leaving:  void TakeOff(Node)             off the board list
//             void Burst(Node); void Drop(Node)   unlinked (a burst thaws its frozen
//                                                 neighbours) and handed on
//   reports:  int Combo(); void SetCombo(int); void ComboReward(); void FallReward(int size);
//             void SquirrelFreed(); void PassEnded()
// Every call comes from one pass on the main thread; none may re-enter the pass.
#include <cstdlib>
#include <vector>

#include "board/BoardRules.h"
#include "board/BurstRules.h"
#include "data/BubbleIds.h"

namespace RulePass {

// What one pass found, for whoever runs it.
struct Result {
  int groupSize = -1;  // the landed colour bubble's group (itself included); -1: no colour shot
  bool again = false;  // a wild bubble settled: one more pass follows
};

// A thunder bubble's effect: every bubble of its row is queued for the next pass, popping
// outwards from it.
template <class M>
void Thunder(M& m, typename M::Node root) {
  const int row = m.Row(root), column = m.Column(root);
  m.ForEachOnBoard([&](typename M::Node t) {
    if (m.Row(t) != row) return;
    m.SetDelay(t, std::abs(m.Column(t) - column));
    m.AddPending(t);
  });
}

// A plasma bubble's effect: every bubble of `colour` is queued, one after another.
template <class M>
void Plasma(M& m, int colour) {
  int k = 1;
  m.ForEachOnBoard([&](typename M::Node p) {
    if (m.Id(p) != colour) return;
    m.SetDelay(p, k++);
    m.AddPending(p);
  });
}

// A bubble just landed on the board as `shot`: a thunder neighbour queues its whole row, a
// plasma neighbour every bubble of the shot's colour and itself, for the next pass.
template <class M>
void SetOffNeighbours(M& m, typename M::Node shot) {
  using Node = typename M::Node;
  std::vector<Node> around;
  m.Connected(shot, around, 1, BurstRules::kAnyLink);
  for (Node n : around) {
    const int id = m.Id(n);
    if (id == BubbleIds::kThunder) {
      Thunder(m, n);
    } else if (id == BubbleIds::kPlasma) {
      Plasma(m, m.Id(shot));
      m.AddPending(n);
    }
  }
}

namespace detail {

template <class M>
void PendAll(M& m, const std::vector<typename M::Node>& group) {
  for (typename M::Node n : group) m.AddPending(n);
}

// The landed bubble's own rule. Leaves the last landed bubble set only for a wild bubble that
// adopted a group (its next pass bursts it with that group).
template <class M>
void SettleLast(M& m, const PassRules& rules, Result& result) {
  using Node = typename M::Node;
  const Node last = m.Last();
  const int id = m.Id(last);
  std::vector<Node> group;
  if (BubbleIds::IsColour(id)) {
    m.Seed(group, last);
    m.Connected(last, group, -1, BurstRules::kSameColour);
    result.groupSize = static_cast<int>(group.size());
    if (group.size() >= BurstRules::kGroupToBurst) {
      const int combo = m.Combo();
      m.SetCombo(rules.comboLimit < 0 || combo < rules.comboLimit ? combo + 1 : combo);
      m.ComboReward();
      PendAll(m, group);
    } else {
      m.SetCombo(0);
    }
    m.ClearLast();
  } else if (id == BubbleIds::kWild) {
    // The first colour neighbour, in link order, whose group holds a pair lends its colour;
    // failing that the last colour neighbour looked at, failing that a colour of the board.
    int w = -1;
    bool adopted = false;
    const std::size_t links = m.LinkCount(last);
    for (std::size_t i = 0; i < links; ++i) {
      const Node n = m.Link(last, i);
      if (!m.Valid(n) || !BubbleIds::IsColour(m.Id(n))) continue;
      group.clear();
      m.Connected(n, group, -1, BurstRules::kSameColour);
      w = m.Id(n);
      if (group.size() >= BurstRules::kWildPair) {
        m.SetId(last, w);
        adopted = true;
        break;
      }
    }
    if (!adopted) {
      if (w == -1) w = m.RandomColour();
      // With no colour anywhere the bubble stays wild and nothing bursts.
      if (w != -1) m.Recolour(last, w);
      m.ClearLast();
    }
    m.PassAgain();
    result.again = true;
  } else if (id == BubbleIds::kBomb) {
    m.Seed(group, last);
    m.Connected(last, group, BurstRules::kBombReach, BurstRules::kAnyLink);
    m.SetCombo(m.Combo() + 1);
    m.ComboReward();
    PendAll(m, group);
    m.ClearLast();
  }
}

template <class M>
void BurstPending(M& m) {
  for (typename M::Node b : m.TakePending()) {
    // Every burst bubble leaves the board list here, a still-frozen one too: left in the list
    // unlinked, the fall test would count its squirrel again or keep a dead root on the board.
    m.TakeOff(b);
    if (m.Special(b) == BubbleIds::kSpecialRingSquirrel) m.SquirrelFreed();
    m.Burst(b);
  }
}

template <class M>
void DropUnheld(M& m, const PassRules& rules) {
  using Node = typename M::Node;
  const std::vector<Node> board = m.BoardOrder();
  std::vector<Node> held;
  m.FreshMark();  // nothing is held before the first root's search
  for (Node r : board) {
    if (!BurstRules::HoldsMass(m.Id(r), m.Row(r), rules.rootRow) || m.InLastSearch(r)) continue;
    held.push_back(r);
    m.Connected(r, held, -1, BurstRules::kAnyLink);
  }
  std::vector<Node> falling;
  for (Node b : board)
    if (!m.InLastSearch(b)) falling.push_back(b);
  if (!falling.empty()) {
    m.FallReward(static_cast<int>(falling.size()));
    for (Node f : falling) {
      m.TakeOff(f);
      if (m.Special(f) == BubbleIds::kSpecialRingSquirrel) m.SquirrelFreed();
      m.Drop(f);
    }
  }
  m.PassEnded();
}

}  // namespace detail

// One processing pass: the last landed bubble's rule (when one is waiting), then, when
// anything is pending, the bursts and the fall test.
template <class M>
Result Run(M& m, const PassRules& rules) {
  Result result;
  if (m.HasLast()) {
    detail::SettleLast(m, rules, result);
    m.UpdateChanging();
  }
  if (m.HasPending()) {
    detail::BurstPending(m);
    m.PassAgain();  // the end test runs again once the board has settled
    detail::DropUnheld(m, rules);
  }
  return result;
}

}  // namespace RulePass
