// SPDX-License-Identifier: MIT
#include "engine/render/ArtCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/render/ArtDiskCache.h"
#include "engine/render/ArtRasterizer.h"
#include "engine/render/BrowserRasterizer.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorkerPool.h"

namespace engine {

// One size of one picture. It goes from pending to pixels to a texture. Because the first upload
// frees the pixels, an entry may have a texture for one renderer and nothing for another; Ensure
// then submits it again.
struct ArtCache::Entry {
  Size size;
  bool pending = false;                           // a job is making its pixels
  std::shared_ptr<std::vector<uint32_t>> pixels;  // kept until a texture is made from them
  std::vector<std::pair<SDL_Renderer*, SDL_Texture*>> textures;
  long long lastUsed = 0;
};

struct ArtCache::Info {
  size_t index = 0;  // in infos_
  std::string name, path;
  enum class State { Ok, Missing, Broken } state = State::Ok;
  std::shared_ptr<const std::string> bytes;
  uint64_t hash = 0;
  Vec2 intrinsic{1, 1};
  bool ownBoxIsViewBox = true;  // false: the drawing's box is its width/height (no viewBox)
  std::vector<Entry> entries;
  // The bucket of the last drawn size asked for (most art is drawn at one size frame after frame).
  float bucketW = -1, bucketH = -1;
  bool bucketExact = false;
  Size bucket;
  bool flat = false;
  Color flatColor;
  // Exact pixel sizes asked for lately, with the run of frames they were asked in.
  struct Demand {
    Size size;
    long long first, last;
  };
  std::vector<Demand> demand;
};

// What the workers and the main thread share; outlives the cache while jobs run.
struct ArtCache::Shared {
  struct Done {
    size_t info;
    Size size;
    bool ok;
    std::string error;
    std::vector<uint32_t> pixels;
  };
  std::mutex mutex;
  std::vector<Done> done;
  std::atomic<int> rasterised{0}, diskHits{0};
  std::atomic<int> inBrowser{0};  // requests the browser has not answered yet (a page only)
};

namespace {

// Drawn at one exact size for this many frames in a row, art gets a texture of that size (no
// resampling: sharper, and much faster on the software renderer).
constexpr long long kSettleFrames = 30;

// A file that only fills its whole view box with one colour: an optional XML declaration, the
// svg element, empty defs, and one rect of the box's size at its origin with a #rrggbb fill
// (and an optional opacity). Anything else is drawn from its picture.
bool ParseFlatSvg(const std::string& text, Vec2 box, Color& out) {
  // Most art is far more than that: a glance at its tags spares it the regular expression,
  // which is slow on a big file (and slower still on the page's first frame).
  constexpr size_t kFlatTags = 6;  // <?xml, <svg, <defs>, </defs>, <rect, </svg>
  if (static_cast<size_t>(std::count(text.begin(), text.end(), '<')) > kFlatTags ||
      text.find("<rect") == std::string::npos)
    return false;
  static const std::regex shape(R"(^\s*(<\?xml[^>]*\?>\s*)?<svg[^>]*>\s*(<defs>\s*</defs>\s*|<defs/>\s*)?)"
                                R"(<rect((\s+[a-z-]+="[^"]*")*)\s*/>\s*</svg>\s*$)");
  std::smatch m;
  if (!std::regex_match(text, m, shape)) return false;
  const std::string attributes = m[3].str();
  static const std::regex attribute(R"rx(\s+([a-z-]+)="([^"]*)")rx");
  float x = 0, y = 0, w = -1, h = -1, opacity = 1;
  bool filled = false;
  for (auto it = std::sregex_iterator(attributes.begin(), attributes.end(), attribute); it != std::sregex_iterator();
       ++it) {
    const std::string name = (*it)[1].str(), value = (*it)[2].str();
    char* end = nullptr;
    const float number = std::strtof(value.c_str(), &end);
    const bool isNumber = end && *end == '\0' && !value.empty();
    if (name == "x" && isNumber) x = number;
    else if (name == "y" && isNumber) y = number;
    else if (name == "width" && isNumber) w = number;
    else if (name == "height" && isNumber) h = number;
    else if ((name == "opacity" || name == "fill-opacity") && isNumber) opacity *= number;
    else if (name == "fill" && value.size() == 7 && value[0] == '#') {
      const unsigned long rgb = std::strtoul(value.c_str() + 1, &end, 16);
      if (!end || *end != '\0') return false;
      out = Color::Hex(static_cast<uint32_t>(rgb));
      filled = true;
    } else {
      return false;
    }
  }
  if (!filled || x != 0 || y != 0 || w != box.x || h != box.y) return false;
  out.a *= std::clamp(opacity, 0.f, 1.f);
  return true;
}

// Checks each part between slashes: "ui/button" passes, while "ui//button" and "ui/../x" are
// refused.
bool SafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  std::string_view rest = name;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return true;
}

int RoundUpToBucket(float pixels) {
  // The small tolerance keeps float noise from costing a step: 64.0005 stays 64 instead of
  // becoming 72.
  int p = static_cast<int>(std::ceil(pixels - 1e-3f));
  if (p <= 16) return std::max(p, 1);
  if (p >= 4096) return 4096;
  // Eight steps per doubling: 16, 18 .. 32, 36 .. 64, 72 .. 128, ...
  int octave = 16;
  while (octave * 2 < p) octave *= 2;
  // For 100 the octave is 64 and the step 8, giving 104. The loop above compares strictly, so 128
  // still belongs to octave 64 and stays 128.
  int step = octave / 8;
  return (p + step - 1) / step * step;
}

}  // namespace

ArtCache::ArtCache(std::string assetsDir, std::string diskCacheDir, int threads, uint64_t diskCacheBytes)
    : assetsDir_(std::move(assetsDir)), shared_(std::make_shared<Shared>()) {
  if (!diskCacheDir.empty()) disk_ = std::make_unique<art::ArtDiskCache>(std::move(diskCacheDir), diskCacheBytes);
  if (threads <= 0) {
    int hw = static_cast<int>(std::thread::hardware_concurrency());
    // With 8 hardware threads this gives 3. hardware_concurrency may return 0 when unknown, which
    // the clamp turns into 1.
    threads = std::clamp(hw - 1, 1, 3);
  }
  pool_ = std::make_unique<WorkerPool>(threads);
}

ArtCache::~ArtCache() {
  // Jobs hold a raw pointer to disk_, so the pool must end before any member goes. The textures
  // below need living renderers: SDL frees a renderer's textures with it, so ReleaseRenderer must
  // have run for any renderer already destroyed.
  pool_.reset();
  for (auto& info : infos_)
    for (auto& e : info->entries)
      for (auto& [r, t] : e.textures) SDL_DestroyTexture(t);
}

// 200 x 100 becomes 208 x 104: the long side is rounded up and the short side follows the ratio.
// Raising both inputs to at least 1 avoids a division by zero.
ArtCache::Size ArtCache::BucketFor(float width, float height) {
  width = std::max(width, 1.f);
  height = std::max(height, 1.f);
  if (width >= height) {
    int w = RoundUpToBucket(width);
    return {w, std::max(1, static_cast<int>(std::lround(w * height / width)))};
  }
  int h = RoundUpToBucket(height);
  return {std::max(1, static_cast<int>(std::lround(h * width / height))), h};
}

// Square art drawn at 110 x 90 has a ratio of 1.22, within the limit, so it is made as a 110
// square rounded up to 112 x 112. Drawn at 200 x 100 the ratio is 2, and it gets BucketFor's 208 x
// 104.
ArtCache::Size ArtCache::WindowBucket(Vec2 intrinsic, float width, float height) {
  width = std::max(width, 1.f);
  height = std::max(height, 1.f);
  const float own = intrinsic.y > 0 ? intrinsic.x / intrinsic.y : 1.f;
  const float drawn = width / height;
  // Stretched far from its own shape, art is made in the drawn shape (scaling it that much
  // would blur it).
  if (own <= 0 || drawn / own > 1.35f || own / drawn > 1.35f) return BucketFor(width, height);
  // The art's own shape, covering the drawn box, the long side rounded up to four steps per
  // doubling: a squash or a zoom is drawn by scaling one of a few pictures.
  const float w = drawn > own ? width : height * own, h = drawn > own ? width / own : height;
  // The same rounding as RoundUpToBucket with steps twice as wide: 70 becomes 80 here and 72
  // there.
  auto quarterSteps = [](float pixels) {
    int p = static_cast<int>(std::ceil(pixels - 1e-3f));
    if (p <= 16) return std::max(p, 1);
    if (p >= 4096) return 4096;
    int octave = 16;
    while (octave * 2 < p) octave *= 2;
    const int step = octave / 4;
    return (p + step - 1) / step * step;
  };
  if (w >= h) {
    const int lw = quarterSteps(w);
    return {lw, std::max(1, static_cast<int>(std::lround(static_cast<float>(lw) / own)))};
  }
  const int lh = quarterSteps(h);
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(lh) * own))), lh};
}

ArtCache::Info* ArtCache::Find(const Sprite& sprite) {
  if (sprite.empty()) return nullptr;
  Sprite::Found& found = sprite.found();
  if (found.cache == this && found.index < infos_.size() && infos_[found.index]->name == sprite.name())
    return infos_[found.index].get();
  auto it = byName_.find(sprite.name());
  if (it != byName_.end()) {
    found = {this, it->second};
    return infos_[it->second].get();
  }

  auto info = std::make_unique<Info>();
  info->index = infos_.size();
  info->name = sprite.name();
  info->path = assetsDir_ + "/art/" + sprite.name() + ".svg";
  if (!SafeName(sprite.name())) {
    info->state = Info::State::Missing;
    Debug::LogError("Sprite name refused (art must stay inside the art folder): " + sprite.name());
  } else {
    std::ifstream in(info->path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (!in || text.str().empty()) {
      info->state = Info::State::Missing;
      Debug::LogError("Sprite art missing: " + info->path);
    } else {
      auto bytes = std::make_shared<std::string>(text.str());
      art::SvgSize size = art::ScanSvgSize(*bytes);
      if (!size.found && bytes->find("<svg") == std::string::npos) {
        info->state = Info::State::Broken;
        Debug::LogError("Sprite art is not an SVG file: " + info->path);
      } else {
        if (size.found) info->intrinsic = {static_cast<float>(size.width), static_cast<float>(size.height)};
        info->ownBoxIsViewBox = size.fromViewBox || !size.found;
        info->hash = art::ContentHash(*bytes);
        info->flat = size.found && ParseFlatSvg(*bytes, info->intrinsic, info->flatColor);
        info->bytes = std::move(bytes);
      }
    }
  }
  byName_[info->name] = infos_.size();
  infos_.push_back(std::move(info));
  return infos_.back().get();
}

Vec2 ArtCache::IntrinsicSize(const Sprite& sprite) {
  Info* info = Find(sprite);
  return info ? info->intrinsic : Vec2{1, 1};
}

float ArtCache::AspectRatio(const Sprite& sprite) {
  Vec2 s = IntrinsicSize(sprite);
  return s.y > 0 ? s.x / s.y : 1.f;
}

bool ArtCache::FlatColor(const Sprite& sprite, Color& color) {
  Info* info = Find(sprite);
  // On false, `color` is left untouched.
  if (!info || info->state != Info::State::Ok || !info->flat) return false;
  color = info->flatColor;
  return true;
}

void ArtCache::Submit(Info& info, Entry& entry) {
  entry.pending = true;
  const size_t index = info.index;
  if (art::BrowserRasterizerAvailable()) {
    // In a page the browser draws the art; it answers between frames, into the same queue the
    // workers fill.
    shared_->inBrowser++;
    const Vec2 own = info.intrinsic;
    art::RasterizeInBrowser(info.bytes, info.ownBoxIsViewBox, own.x, own.y, entry.size.width, entry.size.height,
                            [shared = shared_, index, size = entry.size](bool ok, std::vector<uint32_t> pixels,
                                                                         std::string error) {
                              shared->rasterised++;
                              std::lock_guard lock(shared->mutex);
                              shared->done.push_back({index, size, ok, std::move(error), std::move(pixels)});
                              shared->inBrowser--;
                            });
    return;
  }
  pool_->Submit([shared = shared_, disk = disk_.get(), bytes = info.bytes, name = info.name, hash = info.hash,
                 size = entry.size, index] {
    Shared::Done done{index, size, false, {}, {}};
    if (disk && disk->Load(name, hash, size.width, size.height, done.pixels)) {
      done.ok = true;
      shared->diskHits++;
    } else {
      done.ok = art::RasterizeSvg(*bytes, size.width, size.height, done.pixels, done.error);
      shared->rasterised++;
      if (done.ok && disk) {
        disk->Store(name, hash, size.width, size.height, done.pixels);
        disk->RemoveStale(name, hash);
      }
    }
    std::lock_guard lock(shared->mutex);
    shared->done.push_back(std::move(done));
  });
}

// The returned pointer is into info.entries and is good only until that vector next changes.
ArtCache::Entry* ArtCache::Ensure(Info& info, Size size, SDL_Renderer* renderer) {
  auto it = std::find_if(info.entries.begin(), info.entries.end(), [&](const Entry& e) { return e.size == size; });
  if (it == info.entries.end()) {
    info.entries.push_back(Entry{size});
    it = info.entries.end() - 1;
  }
  Entry& e = *it;
  e.lastUsed = frame_;
  bool hasTexture =
      std::any_of(e.textures.begin(), e.textures.end(), [&](const auto& p) { return p.first == renderer; });
  // Submits only when nothing can supply the picture: no texture on this renderer, no pixels
  // waiting and no job running.
  if (!hasTexture && !e.pixels && !e.pending) Submit(info, e);
  return &e;
}

SDL_Texture* ArtCache::TextureFor(Info& info, Entry& e, SDL_Renderer* renderer) {
  for (auto& [r, t] : e.textures)
    if (r == renderer) return t;
  if (!e.pixels || !renderer) return nullptr;
  const long long texels = static_cast<long long>(e.size.width) * e.size.height;
  if (!CanMakeTexture(texels)) return nullptr;
  madeThisFrame_ += texels;
  // On the software renderer a streaming texture locks in place, so our own turned copies read
  // its texels directly; a GPU renderer would keep a second copy of it for locking.
  SDL_RendererInfo about{};
  const bool software = SDL_GetRendererInfo(renderer, &about) == 0 && (about.flags & SDL_RENDERER_SOFTWARE) != 0;
  SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                     software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, e.size.width,
                                     e.size.height);
  if (!t) {
    Debug::LogError("Could not make a texture for " + info.path + ": " + SDL_GetError());
    e.pixels.reset();
    return nullptr;
  }
  SDL_UpdateTexture(t, nullptr, e.pixels->data(), e.size.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  if (std::all_of(e.pixels->begin(), e.pixels->end(), [](uint32_t p) { return p >= 0xff000000u; }))
    DrawList::MarkOpaque(t);
  e.textures.emplace_back(renderer, t);
  // The texture holds the picture now; another renderer reloads it (usually from disk).
  e.pixels.reset();
  return t;
}

ArtCache::Size ArtCache::SizeFor(Info& info, float width, float height) {
  if (info.bucketW != width || info.bucketH != height || info.bucketExact != preferExact_) {
    info.bucket = preferExact_ ? BucketFor(width, height) : WindowBucket(info.intrinsic, width, height);
    info.bucketW = width;
    info.bucketH = height;
    info.bucketExact = preferExact_;
  }
  const Size bucket = info.bucket;
  Size exact{static_cast<int>(std::ceil(width - 1e-3f)), static_cast<int>(std::ceil(height - 1e-3f))};
  if (exact.width < 1 || exact.height < 1 || exact.width > 4096 || exact.height > 4096 || exact == bucket)
    return bucket;
  std::erase_if(info.demand, [&](const Info::Demand& d) { return d.last < frame_ - 1; });
  auto it =
      std::find_if(info.demand.begin(), info.demand.end(), [&](const Info::Demand& d) { return d.size == exact; });
  if (it == info.demand.end()) {
    info.demand.push_back({exact, frame_, frame_});
    it = info.demand.end() - 1;
  }
  it->last = frame_;
  const bool settled = preferExact_ || frame_ - it->first >= kSettleFrames;
  // Made or being made: a new screen asks for its exact sizes at once, and the frames after it
  // wait for those rather than ask for the bucket size as well (each picture made once).
  const bool made = std::any_of(info.entries.begin(), info.entries.end(), [&](const Entry& e) { return e.size == exact; });
  return settled || made ? exact : bucket;
}

ArtCache::Lookup ArtCache::Get(SDL_Renderer* renderer, const Sprite& sprite, float width, float height) {
  Info* info = Find(sprite);
  if (!info || info->state != Info::State::Ok) return {};
  const Size want = SizeFor(*info, width, height);
  Entry* e = Ensure(*info, want, renderer);
  if (SDL_Texture* t = TextureFor(*info, *e, renderer)) {
    const Size made = e->size;
    const bool exact = want.width == static_cast<int>(std::ceil(width - 1e-3f)) &&
                       want.height == static_cast<int>(std::ceil(height - 1e-3f));
    // Settled, it needs none of the sizes it passed (still drawn lately: another copy, a loop);
    // zooming, none it has stopped drawing. (Moves the entries: `e` is not used after.)
    ReleaseSuperseded(*info, made, exact ? kSettleFrames : 1);
    return {t, made, true};
  }

  // Stand in with the nearest size already made, so a sprite growing through sizes keeps showing.
  Entry* best = nullptr;
  for (Entry& other : info->entries) {
    const bool made = std::any_of(other.textures.begin(), other.textures.end(),
                                  [&](const auto& p) { return p.first == renderer; });
    bool usable = made || (other.pixels && CanMakeTexture(static_cast<long long>(other.size.width) * other.size.height));
    if (!usable) continue;
    if (!best || std::abs(other.size.width - want.width) + std::abs(other.size.height - want.height) <
                     std::abs(best->size.width - want.width) + std::abs(best->size.height - want.height))
      best = &other;
  }
  if (!best) return {};
  best->lastUsed = frame_;
  SDL_Texture* t = TextureFor(*info, *best, renderer);
  return t ? Lookup{t, best->size, false} : Lookup{};
}

void ArtCache::ReleaseSuperseded(Info& info, Size keep, long long idleFrames) {
  // A dialog's pop-in passes four or five sizes, the largest of them several megabytes on a big
  // window. Small pictures stay to the usual idle time: a twinkle drawn at several sizes in
  // turn would otherwise have them made again and again, for little memory.
  constexpr long long kReleasePixels = 256 * 256;
  if (info.entries.size() < 2) return;
  std::erase_if(info.entries, [&](Entry& e) {
    // A pending entry must stay, or its result would find no home and be thrown away. By area, 300
    // x 200 (60000 pixels) is under the limit of 65536 and stays, while an idle 300 x 300 goes.
    if (e.size == keep || e.pending || frame_ - e.lastUsed <= idleFrames ||
        static_cast<long long>(e.size.width) * e.size.height < kReleasePixels)
      return false;
    // Entry has no destructor that frees textures, so they are destroyed by hand before it is
    // erased.
    for (auto& [r, t] : e.textures) SDL_DestroyTexture(t);
    return true;
  });
}

void ArtCache::Request(SDL_Renderer* renderer, const Sprite& sprite, float width, float height) {
  Info* info = Find(sprite);
  if (!info || info->state != Info::State::Ok) return;
  Ensure(*info, SizeFor(*info, width, height), renderer);
}

void ArtCache::CollectFinished() {
  std::vector<Shared::Done> done;
  {
    std::lock_guard lock(shared_->mutex);
    // Swapping empties the shared list in one short step, and the workers can go on adding while
    // the results are handled.
    done.swap(shared_->done);
  }
  for (auto& d : done) {
    Info& info = *infos_[d.info];
    auto it = std::find_if(info.entries.begin(), info.entries.end(), [&](const Entry& e) { return e.size == d.size; });
    if (!d.ok) {
      // Several sizes of one file can fail together. The first changes the state, so the others
      // log nothing.
      if (info.state == Info::State::Ok) Debug::LogError("Sprite art unreadable: " + info.path + " (" + d.error + ")");
      // One failed size condemns the whole file: all its sizes are dropped, and Get returns
      // nothing for it from now on. Results still on their way then find no entry and are
      // discarded.
      info.state = Info::State::Broken;
      for (auto& e : info.entries)
        for (auto& [r, t] : e.textures) SDL_DestroyTexture(t);
      info.entries.clear();
      continue;
    }
    if (it == info.entries.end()) continue;  // trimmed meanwhile
    it->pending = false;
    it->pixels = std::make_shared<std::vector<uint32_t>>(std::move(d.pixels));
  }
}

void ArtCache::WaitForRequests() {
  // Must come before collecting, or jobs that finish late would be missed. Textures are still made
  // only by the next Get.
  pool_->WaitIdle();
  CollectFinished();
}

bool ArtCache::HasPendingRequests() const { return pool_->Outstanding() > 0 || shared_->inBrowser.load() > 0; }

// Unlike ReleaseSuperseded this has no size limit and may drop every size of a picture. The record
// and file bytes stay, so drawing it again needs only a new job. With 0, whatever was not used in
// the current frame goes.
void ArtCache::Trim(long long maxIdleFrames) {
  for (auto& info : infos_) {
    std::erase_if(info->entries, [&](Entry& e) {
      if (e.pending || frame_ - e.lastUsed <= maxIdleFrames) return false;
      for (auto& [r, t] : e.textures) SDL_DestroyTexture(t);
      return true;
    });
  }
}

// Entries stay, along with any pixels not yet uploaded, so another renderer can still use them. An
// entry left empty is submitted again when next asked for.
void ArtCache::ReleaseRenderer(SDL_Renderer* renderer) {
  for (auto& info : infos_)
    for (auto& e : info->entries)
      std::erase_if(e.textures, [&](const auto& p) {
        if (p.first != renderer) return false;
        SDL_DestroyTexture(p.second);
        return true;
      });
}

ArtCache::Stats ArtCache::stats() const {
  Stats s;
  s.rasterised = shared_->rasterised.load();
  s.diskHits = shared_->diskHits.load();
  // Counted afresh on each call, per renderer: one size held on two renderers counts as 2.
  for (const auto& info : infos_)
    for (const auto& e : info->entries) s.textures += static_cast<int>(e.textures.size());
  return s;
}

}  // namespace engine
