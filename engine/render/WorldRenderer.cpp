#include "engine/render/WorldRenderer.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextSerial{1};

std::vector<WorldRenderer*>& LiveRenderers() {
  static std::vector<WorldRenderer*> live;
  return live;
}
}  // namespace

WorldRenderer::WorldRenderer() : serial_(g_nextSerial++) { LiveRenderers().push_back(this); }

WorldRenderer::~WorldRenderer() { std::erase(LiveRenderers(), this); }

const std::vector<WorldRenderer*>& WorldRenderer::Live() { return LiveRenderers(); }

}  // namespace engine
