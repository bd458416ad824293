// SPDX-License-Identifier: MIT
#pragma once
// Keyboard and pad focus for the screen-space UI: a visible ring around one control (a
// UIButton or a UISlider, or a focusable WorldButton while no dialog is up) that the arrow keys, the pad's d-pad and
// stick, and Tab (Shift+Tab back) move between the controls in a natural order; Enter, Space or the pad's A press the
// control in the ring (a slider takes Left and Right as its own steps instead).
//
// Which controls: those inside the shown UIFocusScope drawn last (a dialog over the screen),
// else every control of every canvas and every focusable world button (the ring stands over
// where the camera shows it), unless `needsScope` keeps the ring idle until a scope is
// shown (the game screen, whose keys aim while no dialog is up). A new scope puts the ring on
// its first control in reading order (top to bottom, left to right).
//
// The ring shows from the first key or pad press and hides when the pointer is pressed; the
// focus is kept meanwhile. One instance per screen, on an object of a canvas drawn over the
// controls; `ring` is the picture placed over the focused control each frame.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class UIImage;

// Marks a part of the UI (a dialog's root) that holds the focus while it is shown. The ring
// starts on `firstFocus` when it is set (the dialog's main button), else on the first control
// in reading order. A press in the first moments after the dialog appears presses nothing: a
// key still being hammered for the game behind must not pick a button the player never saw.
class UIFocusScope : public Component {
 public:
  static constexpr int kSettleFrames = 20;
  Ref<GameObject> firstFocus;  // set up (optional)

  void OnEnable() override;
  // The dialog has been up long enough for a press to be meant for it.
  bool settled() const;

 private:
  long long shownAt_ = 0;
};

class UIFocusRing : public Component {
 public:
  Ref<UIImage> ring;  // set up: a picture under this ring's canvas, hidden at the start
  float margin = 7;   // reference units between the control and the ring
  bool needsScope = false;
  // Where the ring starts while no dialog is up (a map's newest level), else the first control
  // in reading order. Optional.
  std::function<GameObject*()> firstFocus;
  // Told when the ring moves to another control (a scrolling list or map keeps it in view).
  std::function<void(GameObject&)> onFocus;

  void Update() override;

  GameObject* focused() const { return focused_.get(); }
  bool ringShown() const { return shown_; }

  // A control the ring can reach, with its rectangle in canvas reference units (y up).
  struct Control {
    GameObject* object = nullptr;
    Rect rect;
    int order = -1;  // a world button's place along a path (WorldButton::focusOrder)
  };
  // The controls within reach now, in reading order.
  std::vector<Control> Reachable() const;

 private:
  // The next control from `from` in direction `dir` (canvas units, y up), or -1. Up and Down
  // from a control on a path go to the next and the previous one along it, while there is one.
  static int Towards(const std::vector<Control>& controls, int from, Vec2 dir);
  void Focus(GameObject* object);
  void PlaceRing(const std::vector<Control>& controls);
  void Activate(GameObject& object);

  Ref<GameObject> focused_;
  Ref<GameObject> scope_;
  bool hadScope_ = false;
  bool shown_ = false;
  Vec2 lastStick_;
  float ringCorner_ = -1;  // the ring picture's own corner radius, once read
};

}  // namespace engine
