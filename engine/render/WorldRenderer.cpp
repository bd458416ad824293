#include "engine/render/WorldRenderer.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_nextSerial{1};
}

WorldRenderer::WorldRenderer() : serial_(g_nextSerial++) {}

}  // namespace engine
