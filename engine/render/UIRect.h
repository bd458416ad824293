// SPDX-License-Identifier: MIT
#pragma once
// A rectangle of the screen-space UI, laid out inside its parent's rectangle the way common
// engines' rect transforms do. Units are UI reference units (the canvas is 540 x 960), y up.
//
//   anchorMin/anchorMax  corners of the anchor box, as fractions of the parent rectangle
//   sizeDelta            the size minus the anchor box's size (with equal anchors: the size)
//   pivot                the point of the rectangle (fractions of it) that is positioned, and
//                        that rotation and scale turn about
//   anchoredPosition     the pivot's offset from its spot in the anchor box
//
// The object's localPosition.xy adds to anchoredPosition (position animations work on UI
// too); localScale.xy and localEulerAngles.z scale and turn the rectangle and its children.
// An object in a canvas tree without a UIRect fills its parent's rectangle. Children lay out
// in their parent's rectangle, in its (possibly scaled and rotated) frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
struct Screen;

// An object's place in the UI: its rectangle in its own frame (origin at the pivot) and the
// map from that frame to canvas reference space (origin at the canvas's bottom-left, y up).
struct UiFrame {
  Affine2D toCanvas;
  Rect rect;
};

class UIRect : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // Stretch to fill the parent with margins (left, bottom, right, top) in reference units.
  void SetFill(float left = 0, float bottom = 0, float right = 0, float top = 0);

  // ---- layout (main thread; computed from the current tree, nothing is stored)
  Vec2 size() const;               // reference units
  Rect rect() const;               // in its own frame: x/y is the bottom-left corner relative to the pivot
  Rect GetScreenRect() const;      // drawable pixels (the bounds, if turned)
  bool ContainsScreenPoint(Vec2 pixel) const;

  // The frame of the whole canvas.
  static UiFrame CanvasFrame();
  // `object`'s frame inside its parent's frame `parent`.
  static UiFrame Layout(const UiFrame& parent, const GameObject& object);
  // `object`'s frame, walking up to its canvas (a UI tree without a canvas sits on the full
  // reference area).
  static UiFrame FrameOf(const GameObject& object);
  // Reference units (canvas space) -> drawable pixels for a screen's letterboxed viewport.
  static Affine2D CanvasToScreen(const Screen& screen);
  static bool FrameContains(const UiFrame& frame, const Screen& screen, Vec2 pixel);
};

}  // namespace engine
