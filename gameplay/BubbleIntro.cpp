// SPDX-License-Identifier: MIT
#include "gameplay/BubbleIntro.h"

#include <vector>

#include "board/Bubble.h"
#include "data/BubbleKinds.h"
#include "data/GlobalData.h"
#include "data/MapData.h"
#include "data/SavedRecords.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "gameplay/GameplayController.h"
#include "menus/BubbleCards.h"

bool BubbleIntro::enabled = false;

bool BubbleIntro::Waiting() {
  engine::Engine* e = engine::Engine::Current();
  const BubbleIntro* intro = e ? e->FindObjectOfType<BubbleIntro>(false) : nullptr;
  return intro && intro->cards && intro->cards->showing();
}

void BubbleIntro::Awake() {
  GameplayController* gc = gameplay.get();
  if (!enabled || !gc || !cards || GlobalData::gameMode != GlobalData::PUZZLE_MODE) return;
  // The layout as the board will read it; the saved kinds are read only when cards may show,
  // so a run without them leaves the save as it found it.
  MapData layout;
  if (!layout.LoadData(GlobalData::GetCurrentLevel())) return;
  const std::uint32_t due = BubbleKinds::KindsIn(layout.BubbleData) & ~SavedRecords::KindsIntroduced();
  std::vector<int> kinds;
  for (int k = 0; k < BubbleKinds::kCount; ++k)
    if (due & BubbleKinds::Bit(k)) kinds.push_back(k);
  if (kinds.empty()) return;
  gc->openingHeld = true;
  engine::Ref<GameplayController> held = gc;
  cards->Introduce(kinds, [](int kind) { SavedRecords::RecordKindIntroduced(kind); },
                   [held] {
                     if (held) held->openingHeld = false;
                   });
}

void BubbleIntro::Update() {
  GameplayController* gc = gameplay.get();
  if (!gc || !cards) return;
  if (cards->showing()) {
    // Back dismisses a card as its button does (the controller's own back press, a pause,
    // is lifted with it).
    if (engine::Engine::Current()->input().BackKeyDown()) cards->Main();
    return;
  }
  if (!enabled || !gc->IsPlaying() || gc->gamePaused || !gc->_loadedBubble) return;
  const int kind = BubbleKinds::KindOfId(gc->_loadedBubble->ID);
  if (kind != BubbleKinds::kWild && kind != BubbleKinds::kBomb) return;
  if (SavedRecords::KindsIntroduced() & BubbleKinds::Bit(kind)) return;
  gc->gamePaused = true;
  pausedPlay_ = true;
  engine::Ref<GameplayController> paused = gc;
  engine::Ref<BubbleIntro> self = this;
  cards->Introduce({kind}, [](int k) { SavedRecords::RecordKindIntroduced(k); },
                   [self, paused] {
                     if (!self || !self->pausedPlay_) return;
                     self->pausedPlay_ = false;
                     if (paused) paused->gamePaused = false;
                   });
}
