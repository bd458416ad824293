// SPDX-License-Identifier: MIT
#include "gameplay/SquirrelsAboveMarker.h"

#include <cmath>
#include <string>

#include "board/Bubble.h"
#include "board/IBubbleBoard.h"
#include "data/BubbleIds.h"
#include "data/GlobalData.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/UIText.h"
#include "gameplay/GameplayController.h"

namespace {

constexpr float kBobSeconds = 1.2f;
constexpr float kBobHeight = 3.f;

}  // namespace

int SquirrelsAboveMarker::CountAbove(const std::vector<engine::Ref<Bubble>>& board, float edgeY) {
  int n = 0;
  for (const auto& ref : board) {
    const Bubble* b = ref.get();
    // Empty references and bubbles already marked to be killed are left out, so the count falls as
    // soon as a squirrel's bubble is marked.
    if (!b || b->markedToKill || b->special != BubbleIds::kSpecialRingSquirrel) continue;
    // Strictly above: a centre exactly on the edge is not counted.
    if (b->gameObject()->position().y > edgeY) ++n;
  }
  return n;
}

float SquirrelsAboveMarker::EdgeWorldY() const {
  // The view is letterboxed to the canvas's shape at every window size: its top is the
  // canvas's top, and a unit of the canvas is the view's height over its 960.
  const engine::Camera* view = engine::Camera::main();
  if (!view) return 0;
  const float half = view->orthographicSize;
  // Example: with the camera at y = 0, a half height of 4.8 and a canvas 960 high, one canvas unit
  // is 0.01 in the world, so an edge 100 units down lies at 4.8 - 1 = 3.8.
  return view->gameObject()->position().y + half - fieldTopUi * 2 * half / engine::Screen::kReferenceHeight;
}

void SquirrelsAboveMarker::Update() {
  const GameplayController* gc = gameplay.get();
  int count = 0;
  // Whichever condition fails, count stays 0 and the block below hides the tag.
  if (gc && gc->allLoadingDone && !gc->gameEnded && GlobalData::gameMode == GlobalData::PUZZLE_MODE &&
      gc->_bubbleBoard) {
    if (const auto* board = gc->_bubbleBoard->getBubbleList()) count = CountAbove(*board, EdgeWorldY());
  }
  // shown_ starts at -1, so the first Update gets in here even with a count of 0 and sets the tag
  // and text to match. Later the text is rebuilt only on a change, which also restarts the bob
  // from its middle.
  if (count != shown_) {
    shown_ = count;
    if (tag) tag->SetActive(count > 0);
    if (txtCount) txtCount->text = std::to_string(count);
    bob_ = 0;
  }
  if (count > 0 && tag) {
    bob_ = std::fmod(bob_ + engine::Engine::Current()->deltaTime(), kBobSeconds);
    // Sets the height outright, so the tag swings 3 units either side of local y = 0, whatever y
    // it was given before.
    tag->localPosition.y = kBobHeight * std::sin(6.2831853f * bob_ / kBobSeconds);
  }
}
