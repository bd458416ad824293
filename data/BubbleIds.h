#pragma once
// Which bubble ids stand for a bubble the game can make and draw. One id encodes a bubble:
//   1..10            the ten colours
//   11..20           the other kinds with a sprite (iron 13, thunder 14, anchor 15, plasma 17,
//                    random-colour placeholder 18, wild 19, bomb 20; 11, 12, 16 have no rule)
//   c*100 + s        colour c (1..10) with special s (1..99): 1 ring squirrel, 3 blank, 4 frozen
//   3001..3010       changing bubble of colour 1..10
// Everything else (0, negatives, 21..100, 30, multiples of 100, colours beyond 10, 3011..3099)
// decodes to no usable bubble: loaders skip such cells instead of handing them to a Bubble.
namespace BubbleIds {

constexpr int kFirstColour = 1;
constexpr int kLastColour = 10;
constexpr int kIron = 13;
constexpr int kThunder = 14;
constexpr int kAnchor = 15;
constexpr int kPlasma = 17;
constexpr int kRandomColour = 18;
constexpr int kWild = 19;
constexpr int kBomb = 20;
constexpr int kLastKind = 20;     // the last id with a sprite of its own
constexpr int kLastPlainId = 100;  // ids up to this one are the ID itself, with no special
constexpr int kSpecialStep = 100;  // above it: id = ID * kSpecialStep + special
constexpr int kChanging = 30;      // the ID part of a changing bubble's id (30cc)
constexpr int kSpecialRingSquirrel = 1;
constexpr int kSpecialBlank = 3;
constexpr int kSpecialFrozen = 4;

// True for a plain colour id 1..10 (what the random placeholder may become).
constexpr bool IsColour(int id) { return id >= kFirstColour && id <= kLastColour; }

// The id of a changing bubble now showing `colour` (1..10).
constexpr int ChangingId(int colour) { return kChanging * kSpecialStep + colour; }

// True when `id` decodes to a bubble that exists and can be drawn.
constexpr bool IsUsable(int id) {
  if (id >= 1 && id <= kLastKind) return true;
  if (id >= ChangingId(kFirstColour) && id <= ChangingId(kLastColour)) return true;
  if (id <= kLastPlainId) return false;
  const int colour = id / kSpecialStep;
  const int special = id % kSpecialStep;
  return IsColour(colour) && special >= 1;
}

// True for a ring-squirrel bubble (a squirrel to rescue).
constexpr bool IsRingSquirrel(int id) {
  return IsUsable(id) && id > kLastPlainId && id < ChangingId(kFirstColour) && id % kSpecialStep == kSpecialRingSquirrel;
}

}  // namespace BubbleIds
