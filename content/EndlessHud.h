// SPDX-License-Identifier: MIT
#pragma once
// The endless screen's extras: the danger warning (pulsing red edges and the countdown badge,
// on a canvas between the head-up display and the dialogs), the stage and target over the
// long star bar, the danger line's two looks, and the EndlessHud component that drives them.
namespace engine {
class GameObject;
}

namespace content::endless {

// `hudStarFill` is the star bar's fill (the long one in endless mode); `dangerLine` the split
// bar in the play field.
void Build(engine::GameObject& warningCanvas, engine::GameObject& hudStarFill, engine::GameObject& dangerLine);

}  // namespace content::endless
