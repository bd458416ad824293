// SPDX-License-Identifier: MIT
#pragma once
// Sprite art as textures: SVG files rasterised by librsvg at the pixel size they are drawn at,
// rounded up to a size bucket (so an animated zoom re-rasterises only now and then; on the
// window the buckets are coarser and keep the art's own shape), cached per (sprite, size) and
// per renderer. Art that keeps one drawn size for half a second of frames
// also gets a texture of exactly that size, so still pictures are drawn without resampling;
// the sizes it passed through on the way, not drawn since, are released then. A big picture
// in the middle of a zoom lets go of the sizes it has passed as soon as it no longer draws them
// (a pop-in on a big window would otherwise hold five or six of its pictures at once).
//
// Threads: every method is for the main thread. Rasterising runs on a small worker pool; the
// finished pixels come back through CollectFinished() and become textures on the main thread.
// Until a size is ready, Get() offers the nearest size that is (or nothing); offscreen renders
// call WaitForRequests() so they never miss art. Rasterised pixels are also kept on disk
// (ArtDiskCache) keyed by the file's content hash, so later starts skip librsvg.
//
// A missing or unreadable SVG logs one error naming the file (per cache) and draws nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class WorkerPool;
namespace art {
class ArtDiskCache;
}

class ArtCache {
 public:
  // Art is read from <assetsDir>/art/<name>.svg. `diskCacheDir` empty: no disk cache; else it
  // holds at most `diskCacheBytes`. `threads` <= 0 picks a small pool for the machine.
  ArtCache(std::string assetsDir, std::string diskCacheDir, int threads = 0, uint64_t diskCacheBytes = 32ull << 20);
  ~ArtCache();
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

  // The art's own size in SVG user units (viewBox, else width/height); {1, 1} when unknown.
  Vec2 IntrinsicSize(const Sprite& sprite);
  float AspectRatio(const Sprite& sprite);
  // The art is one flat colour over its whole box (a single filled rectangle): it can be drawn
  // as a rectangle of `color`, with no picture made at all.
  bool FlatColor(const Sprite& sprite, Color& color);

  struct Size {
    int width = 0, height = 0;
    bool operator==(const Size&) const = default;
  };
  // The texture size used for art drawn at `width` x `height` pixels: the longer side rounded
  // up to a bucket (eight per doubling above 16 px, at most 4096), the shorter side following
  // the drawn shape.
  static Size BucketFor(float width, float height);
  // The texture size used on the window for art of `intrinsic` shape drawn at `width` x
  // `height`: the art's own shape, its long side in four steps per doubling, so squashed and
  // zoomed drawings share a few pictures (art stretched far from its shape uses BucketFor).
  static Size WindowBucket(Vec2 intrinsic, float width, float height);

  struct Lookup {
    SDL_Texture* texture = nullptr;  // owned by the cache
    Size size;                       // the texture's pixel size
    bool exact = false;              // false: a stand-in of another size while the right one is made
  };
  // The texture to draw `sprite` at about `width` x `height` pixels on `renderer`. Asks the
  // workers for the right size when it is not made yet.
  Lookup Get(SDL_Renderer* renderer, const Sprite& sprite, float width, float height);
  // The same request without making a texture (an offscreen render asks for all it needs first).
  void Request(SDL_Renderer* renderer, const Sprite& sprite, float width, float height);

  // Finished rasterisations become available; call once per rendered frame.
  void CollectFinished();
  // Blocks until every request made so far is done, then collects.
  void WaitForRequests();
  bool HasPendingRequests() const;

  // While set, art is made at exactly its drawn size at once, without waiting for it to settle
  // (offscreen renders of a single still frame: screenshots match the window's settled look).
  void SetPreferExact(bool preferExact) { preferExact_ = preferExact; }

  // Frame stamp for use tracking; Trim drops sizes not drawn for `maxIdleFrames`.
  void SetFrame(long long frame) {
    if (frame != frame_) madeThisFrame_ = 0;
    frame_ = frame;
  }
  // Texels of new textures one frame may make, past its first (0: no limit). Making a texture
  // costs about a nanosecond a texel several times over (allocation, clearing, upload): a new
  // screen's art arriving at once on a big window held a frame for half a second. A picture
  // over the limit is not ready until a later frame (a size made before stands in meanwhile).
  void SetTextureBudget(long long texels) { textureBudget_ = texels; }
  void Trim(long long maxIdleFrames);
  // Destroys the textures made for `renderer` (call before the renderer is destroyed).
  void ReleaseRenderer(SDL_Renderer* renderer);

  struct Stats {
    int rasterised = 0;  // librsvg runs
    int diskHits = 0;    // sizes read back from the disk cache
    int textures = 0;    // live textures
  };
  Stats stats() const;

 private:
  struct Entry;
  struct Info;
  struct Shared;
  Info* Find(const Sprite& sprite);
  Size SizeFor(Info& info, float width, float height);
  Entry* Ensure(Info& info, Size size, SDL_Renderer* renderer);
  void Submit(Info& info, Entry& entry);
  SDL_Texture* TextureFor(Info& info, Entry& entry, SDL_Renderer* renderer);
  // Drops the other big sizes of art now drawn at `keep` that were not drawn for `idleFrames`.
  void ReleaseSuperseded(Info& info, Size keep, long long idleFrames);

  std::string assetsDir_;
  std::unique_ptr<art::ArtDiskCache> disk_;
  std::shared_ptr<Shared> shared_;
  std::vector<std::unique_ptr<Info>> infos_;
  std::unordered_map<std::string, size_t> byName_;
  long long frame_ = 0;
  long long textureBudget_ = 0, madeThisFrame_ = 0;
  // A new texture of `texels` fits this frame's budget.
  bool CanMakeTexture(long long texels) const {
    return textureBudget_ <= 0 || madeThisFrame_ == 0 || madeThisFrame_ + texels <= textureBudget_;
  }
  bool preferExact_ = false;
  std::unique_ptr<WorkerPool> pool_;  // last: joined first on destruction
};

}  // namespace engine
