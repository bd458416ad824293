// SPDX-License-Identifier: MIT
#pragma once
// One frame's drawing as a list of commands (clears, filled rectangles, textured quads, filled
// shapes), recorded by Painter and replayed onto an SDL_Renderer. Two frames' lists compared
// say which pixels can differ between them (CompareFrames), so a target that keeps its pixels
// between frames is redrawn only there, and a frame equal to the last one is not drawn at all.
//
// A list names textures: it can be replayed while they live. Comparing lists is safe across
// textures being destroyed: each texture is stamped with a serial of its own when first
// recorded (its SDL user data), so a new texture at an old address never passes for the old
// one. Main thread only.
#include <SDL_rect.h>

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class ReplayCache;

struct DrawCommand {
  enum class Kind : uint8_t { Clear, Fill, Texture, Shape };
  Kind kind = Kind::Fill;
  uint8_t blend = 0;                   // SDL_BlendMode of a fill or shape
  uint8_t flip = 0;                    // SDL_RendererFlip of a texture
  uint8_t r = 0, g = 0, b = 0, a = 0;  // fill colour, or the texture's colour and alpha mod
  bool clipped = false;
  SDL_Rect clip{};  // in force while the command draws (when `clipped`)
  SDL_Texture* texture = nullptr;
  uintptr_t textureSerial = 0;
  SDL_Rect src{};
  SDL_FRect dst{};   // fill rectangle or texture destination
  double angle = 0;  // degrees clockwise about the destination's centre
  // The whole pixels SDL's software renderer takes `dst` to (it truncates toward zero, and
  // fills at least one pixel each way). Fills and unturned copies draw from these alone, so
  // two that agree here and in the rest draw the same pixels there whatever their fractions;
  // a turned or mirrored copy also turns about the centre of the exact `dst` size.
  SDL_Rect at{};
  bool turned = false;
  // Drawn by our own copy (a list with ownCopies, a texture it reads, turned or scaled).
  bool own = false;
  uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // a shape's
  SDL_Rect bounds{};  // every pixel the command may change (inside its clip and the target)
  // Cut by a clip, the command would draw its other pixels differently too (SDL rescales a
  // clipped, scaled copy from the clipped rectangles): a partial redraw must hold all of it.
  bool drawsWhole = false;
  // A shape that is a rectangle (`at`) of one colour on whole pixels, its two triangles split
  // along the diagonal from its top-right corner: the software renderer fills it as triangles
  // (the other diagonal it fills as a rectangle, with slightly different blending).
  bool flatRect = false;
  uint64_t hash = 0;
};

class DrawList {
 public:
  // Starts a frame for a target of `width` x `height` pixels. With `wholePixels` (for SDL's
  // software renderer, which drops fractions of a pixel) commands are compared as it draws
  // them; without (a GPU draws between pixels), exactly as given. With `ownCopies` (a list that
  // will be replayed with the target's pixels at hand) turned, mirrored and scaled copies of
  // textures our own code can read (OwnCopyReads) are drawn by our own code (TurnedCopy).
  void Begin(int width, int height, bool wholePixels = true, bool ownCopies = false);
  int width() const { return width_; }
  int height() const { return height_; }
  bool wholePixels() const { return wholePixels_; }
  bool ownCopies() const { return ownCopies_; }

  // `texture` is one our own copies read in place: a streaming ARGB8888 texture (of the
  // software renderer, where such a texture locks onto its own texels).
  static bool OwnCopyReads(SDL_Texture* texture);

  void SetClip(const SDL_Rect* clip);  // nullptr: none
  void AddClear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  void AddFill(const SDL_FRect& rect, uint8_t blend, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  void AddTexture(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, double angle, uint8_t flip,
                  uint8_t r, uint8_t g, uint8_t b, uint8_t a);
  // Triangles: `xy` pairs and RGBA8 colours per vertex, `indices` three per triangle.
  void AddShape(const float* xy, const uint8_t* rgba, int vertices, const int* indices, int indexCount);

  const std::vector<DrawCommand>& commands() const { return commands_; }
  bool empty() const { return commands_.empty(); }

  // Draws every command (`area` null), or only what lands in `area`, clipped to it: the pixels
  // inside `area` come out as a whole replay would leave them. The renderer's clip is left unset.
  // With `copies`, scaled copies are drawn from the resized textures it holds, and flat
  // rectangles from its tile (the same pixels; see ReplayCache). `pixels`, the surface the
  // software `renderer` draws into, must be given for a list with ownCopies: our own copies are
  // drawn straight into it, only where the clip and `area` let them.
  void Replay(SDL_Renderer* renderer, const SDL_Rect* area = nullptr, ReplayCache* copies = nullptr,
              SDL_Surface* pixels = nullptr) const;

  // Says that every texel of `texture` is opaque (call before it is first drawn): it is then
  // copied rather than blended where that leaves the same colours (in an opaque target).
  static void MarkOpaque(SDL_Texture* texture);

  // Command `i` of `a` draws exactly what command `j` of `b` draws (for whole-pixel lists, a
  // fraction of a pixel that the software renderer drops is no difference).
  static bool Same(const DrawList& a, size_t i, const DrawList& b, size_t j);

 private:
  static uintptr_t SerialOf(SDL_Texture* texture, bool opaque = false);
  void Finish(DrawCommand& c);
  void Run(SDL_Renderer* renderer, const DrawCommand& c, const SDL_Rect* area, const SDL_Rect* clip,
           ReplayCache* copies, SDL_Surface* pixels) const;
  // Draws texture command `c` by our own copy into `pixels`, inside `clip` (null: the target).
  void RunOwn(SDL_Renderer* renderer, const DrawCommand& c, const SDL_Rect* clip, SDL_Surface* pixels) const;
  int width_ = 0, height_ = 0;
  bool wholePixels_ = true;
  bool ownCopies_ = false;
  bool clipped_ = false;
  SDL_Rect clip_{};
  std::vector<DrawCommand> commands_;
  std::vector<float> xy_;
  std::vector<uint8_t> rgba_;
  std::vector<int> indices_;
};

// What must be redrawn to turn a target showing `before` into one showing `after`.
struct FrameDamage {
  bool nothing = false;         // the frames are the same
  bool whole = false;           // redraw everything (the size changed, or most of the picture did)
  std::vector<SDL_Rect> rects;  // otherwise: these, not overlapping, inside the target
};

// Pixels outside the returned rectangles are the same in both frames: every command covering
// them is matched, in the same order, by an identical command of the other frame. When the
// damaged area passes `wholeFraction` of the target, asks for a whole redraw. A copy that must be
// drawn whole does not widen the damage where `copies` holds its resized texture (for replaying
// `after` with the same `copies`).
FrameDamage CompareFrames(const DrawList& before, const DrawList& after, float wholeFraction = 0.6f,
                          ReplayCache* copies = nullptr);

}  // namespace engine
