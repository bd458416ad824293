// SPDX-License-Identifier: MIT
#pragma once
// Which bubble ids stand for a bubble the game can make and draw. One id encodes a bubble:
//   1..10            the ten colours
//   13..20           iron 13, thunder 14, anchor 15, plasma 17, random-colour placeholder 18,
//                    wild 19, bomb 20 (11, 12 and 16 have a picture but no rule)
//   c*100 + s        colour c (1..10) with special s (1..99): 1 ring squirrel, 3 blank, 4 frozen
//   3001..3010       changing bubble of colour 1..10
// Everything else (0, negatives, 21..100, 30, multiples of 100, kinds or colours beyond 10
// carrying a special, 3011..3099) is no bubble: the level loader skips such cells and
// SetBubbleColor warns about them.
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
constexpr int kLastKind = 20;      // the last id with a sprite of its own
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

// True for the ids a level file may hold: every one has a rule of its own on the board and is
// drawn with its own picture. That is the colours, iron, thunder, anchor, plasma, the
// random-colour placeholder, a colour carrying a special (1 ring squirrel, 3 blank, 4 frozen;
// other specials are plain bubbles of that colour) and the changing bubbles.
// Left out: 11, 12 and 16 (no rule, yet drawn like iron, wild and anchor), 19 and 20 (the
// combo's wild and bomb act only when fired; hung on a board they would never act), and a
// kind carrying a special such as 1302 (its picture is chosen by ID - 1: an iron bubble that
// looks like a bomb, and no ring or blank picture exists for a kind).
constexpr bool IsLevelId(int id) {
  if (IsColour(id)) return true;
  if (id == kIron || id == kThunder || id == kAnchor || id == kPlasma || id == kRandomColour) return true;
  if (id >= ChangingId(kFirstColour) && id <= ChangingId(kLastColour)) return true;
  if (id <= kLastPlainId) return false;
  return IsColour(id / kSpecialStep) && id % kSpecialStep >= 1;
}

// True for the ids SetBubbleColor takes without a warning: the level ids and the combo's wild
// and bomb bubbles.
constexpr bool IsBubbleId(int id) { return IsLevelId(id) || id == kWild || id == kBomb; }

// True for a ring-squirrel bubble (a squirrel to rescue).
constexpr bool IsRingSquirrel(int id) {
  return IsLevelId(id) && id > kLastPlainId && id < ChangingId(kFirstColour) &&
         id % kSpecialStep == kSpecialRingSquirrel;
}

}  // namespace BubbleIds
