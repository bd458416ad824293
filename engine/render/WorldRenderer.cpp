// SPDX-License-Identifier: MIT
#include "engine/render/WorldRenderer.h"

#include <atomic>

#include "engine/core/LiveList.h"

namespace engine {

namespace {
// Numbers renderers in creation order from an atomic counter and keeps each one in the live list
// from its constructor to its destructor.
std::atomic<uint64_t> g_nextSerial{1};
}  // namespace

WorldRenderer::WorldRenderer() : serial_(g_nextSerial++) { LiveList<WorldRenderer>::Add(this); }

WorldRenderer::~WorldRenderer() { LiveList<WorldRenderer>::Remove(this); }

const std::vector<WorldRenderer*>& WorldRenderer::Live() { return LiveList<WorldRenderer>::All(); }

}  // namespace engine
