// SPDX-License-Identifier: MIT
#pragma once
// The special bubble kinds a player is introduced to, one card each, in the order the levels
// bring them. A kind's number is its bit in the saved "KindsIntroduced" (SavedRecords).
// Wild and bomb never hang in a level: the sixth bursting shot in a row loads one.
#include <cstdint>
#include <vector>

#include "data/BubbleIds.h"
#include "data/MapData.h"

namespace BubbleKinds {

enum Kind : int { kFrozen, kIron, kAnchor, kThunder, kPlasma, kChanging, kBlank, kWild, kBomb, kCount };

// The kind a bubble id shows, or -1 for a colour, a ring squirrel, the placeholder or no bubble.
constexpr int KindOfId(int id) {
  namespace ids = BubbleIds;  // its names are the ids; the kinds' names here are the cards'
  switch (id) {
    case ids::kIron: return kIron;
    case ids::kThunder: return kThunder;
    case ids::kAnchor: return kAnchor;
    case ids::kPlasma: return kPlasma;
    case ids::kWild: return kWild;
    case ids::kBomb: return kBomb;
    default: break;
  }
  if (id >= ids::ChangingId(ids::kFirstColour) && id <= ids::ChangingId(ids::kLastColour)) return kChanging;
  if (id > ids::kLastPlainId && ids::IsColour(id / ids::kSpecialStep)) {
    if (id % ids::kSpecialStep == ids::kSpecialFrozen) return kFrozen;
    if (id % ids::kSpecialStep == ids::kSpecialBlank) return kBlank;
  }
  return -1;
}

constexpr std::uint32_t Bit(int kind) { return kind >= 0 && kind < kCount ? 1u << kind : 0u; }

// The kinds a layout holds, as bits.
inline std::uint32_t KindsIn(const std::vector<BubbleEntry>& layout) {
  std::uint32_t kinds = 0;
  for (const BubbleEntry& e : layout) kinds |= Bit(KindOfId(e.id));
  return kinds;
}

}  // namespace BubbleKinds
