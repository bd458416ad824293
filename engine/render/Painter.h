// SPDX-License-Identifier: MIT
#pragma once
// Drawing primitives in target pixels (origin top-left, y down), recorded into a DrawList that
// is replayed onto an SDL_Renderer afterwards. Textures are drawn as SDL_RenderCopyEx draws them
// (rotation about the centre, flips) tinted with colour and alpha mod, by our own copy where
// the list allows it (DrawList::ownCopies); untextured shapes by SDL_RenderGeometry. Main
// thread only.
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Texture;
struct SDL_Rect;

namespace engine {

// Where a picture lands: its top-left, top-right and bottom-left corners in target pixels.
// Any rotation, scale and mirroring of a rectangle is expressible this way.
struct Quad {
  Vec2 topLeft, topRight, bottomLeft;
  Vec2 bottomRight() const { return topRight + bottomLeft - topLeft; }
  // The quad of `local` (y up: its y is the bottom edge) mapped through `toPixels`.
  static Quad FromLocalRect(const Rect& local, const Affine2D& toPixels);
};

class Painter {
 public:
  // `window`: drawing for the window, where a turn too small to see (under half a degree,
  // a fifth of a pixel at the rim of a bubble) is drawn unturned: a turned copy costs several
  // times a straight one.
  explicit Painter(DrawList& list, bool window = false) : list_(list), window_(window) {}

  // Pixels outside `bounds` are never touched by the drawing (and quads wholly outside are skipped).
  void SetClip(const Rect& bounds);
  void ClearClip();
  void Clear(Color color);
  void FillRect(const Rect& rect, Color color);
  // Draws the texels `src` of `texture` onto `quad`. Shear is not representable and is dropped.
  void DrawTexture(SDL_Texture* texture, const SDL_Rect& src, const Quad& quad, Color tint);
  // A convex polygon (either winding) in target pixels.
  void FillConvex(std::span<const Vec2> points, Color color);

  int drawCalls() const { return drawCalls_; }

 private:
  DrawList& list_;
  bool window_;
  Rect clip_{-1e9f, -1e9f, 2e9f, 2e9f};
  std::vector<float> xy_;
  std::vector<int> indices_;
  std::vector<unsigned char> colors_;  // RGBA8, the layout of SDL_Color
  int drawCalls_ = 0;
};

// Convex outline of a rectangle with rounded corners (radius clamped to half the short side),
// counter-clockwise in a y-up space.
std::vector<Vec2> RoundedRectOutline(const Rect& rect, float radius, int segmentsPerCorner = 6);
// Keeps the part of a convex polygon on one side of an axis-aligned line: x (axis 0) or y
// (axis 1) <= limit when keepBelow, else >= limit.
std::vector<Vec2> ClipConvex(std::span<const Vec2> points, int axis, float limit, bool keepBelow);

}  // namespace engine
