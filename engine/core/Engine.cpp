// SPDX-License-Identifier: MIT
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/platform/Log.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config, std::unique_ptr<EngineHost> host)
    : config_(std::move(config)), host_(std::move(host)), random_(config_.seed) {
  previous_ = g_current;
  g_current = this;
  host_->Attach(*this, parts_);
}

Engine::~Engine() {
  // Tear the tree down with the engine still current, so OnDestroy hooks can reach it.
  g_current = this;
  phase_ = Phase::Destroy;
  scheduler_.Clear();
  while (!roots_.empty()) DestroyNow(roots_.back().get());
  host_->Detach();
  host_.reset();
  parts_ = {};
  g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

// ---------------------------------------------------------------- objects

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  Adopt(std::move(obj), parent);
  return raw;
}

void Engine::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
  object->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(std::move(object));
  TreeChanged();
}

void Engine::AwakeTree(GameObject* object) {
  for (size_t i = 0; i < object->components_.size(); ++i) {
    Component* c = object->components_[i].get();
    if (c->awoken_ || c->pendingDestroy_) continue;
    c->awoken_ = true;
    c->Awake();
  }
  for (size_t i = 0; i < object->children_.size(); ++i) AwakeTree(object->children_[i].get());
}

GameObject* Engine::Instantiate(const Prefab& prefab, Vec3 position, Vec3 eulerAngles, GameObject* parent) {
  GameObject* obj = CreateObject(prefab.name, parent);
  obj->localScale = prefab.scale;
  obj->SetPosition(position);
  obj->SetEulerAngles(eulerAngles);
  obj->building_ = true;
  if (prefab.build) prefab.build(*obj);
  obj->building_ = false;
  AwakeTree(obj);
  // OnEnable for everything active in the new copy.
  std::function<void(GameObject*)> enable = [&](GameObject* o) {
    if (!o->activeInHierarchy()) return;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->enabled_ && c->awoken_ && !c->enableCalled_ && !c->pendingDestroy_) {
        c->enableCalled_ = true;
        c->OnEnable();
      }
    }
    for (size_t i = 0; i < o->children_.size(); ++i) enable(o->children_[i].get());
  };
  enable(obj);
  return obj;
}

GameObject* Engine::Instantiate(const Prefab& prefab, GameObject* parent) {
  GameObject* obj = Instantiate(prefab, {}, {}, parent);
  obj->localPosition = prefab.position;
  obj->localEulerAngles = prefab.eulerAngles;
  return obj;
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
  if (!object || !object->IsAlive()) return;
  long long frames = delaySeconds > 0 ? static_cast<long long>(delaySeconds * kFramesPerSecond + 0.9999) : 0;
  destroyQueue_.push_back({frame_ + frames, object->lifeToken(), object, nullptr});
  if (frames == 0) {
    object->pendingDestroy_ = true;
    TreeChanged();
  }
}

void Engine::Destroy(Component* component, float delaySeconds) {
  if (!component || !component->IsAlive()) return;
  long long frames = delaySeconds > 0 ? static_cast<long long>(delaySeconds * kFramesPerSecond + 0.9999) : 0;
  destroyQueue_.push_back({frame_ + frames, component->lifeToken(), nullptr, component});
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Only root objects survive a load; a child is moved to the root first.
  if (object->parent_) object->SetParent(nullptr, true);
  object->dontDestroyOnLoad_ = true;
}

GameObject* Engine::Find(std::string_view name, bool includeInactive) const {
  std::function<GameObject*(GameObject*)> walk = [&](GameObject* o) -> GameObject* {
    if (o->pendingDestroy_) return nullptr;
    if (!includeInactive && !o->active_) return nullptr;
    if (o->name == name) return o;
    for (const auto& ch : o->children_)
      if (GameObject* hit = walk(ch.get())) return hit;
    return nullptr;
  };
  for (const auto& r : roots_)
    if (GameObject* hit = walk(r.get())) return hit;
  return nullptr;
}

void Engine::RegisterComponent(Component* c) {
  c->createdFrame_ = frame_;
  pendingStart_.push_back(c);
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, std::function<void(Engine&)> builder) {
  scenes_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + std::string(name) + "' cannot be loaded: the build has no scene of that name");
    return;
  }
  pendingScene_ = std::string(name);
  hasPendingScene_ = true;
}

void Engine::LoadSceneImmediately(std::string_view name) {
  if (!HasScene(name)) {
    LoadScene(name);  // logs
    return;
  }
  DoLoadScene(std::string(name));
}

void Engine::DoLoadScene(const std::string& name) {
  Phase saved = phase_;
  phase_ = Phase::Load;
  // Held as Refs: a hook of one doomed root may move another under it, destroying it early.
  std::vector<Ref<GameObject>> doomed;
  for (const auto& r : roots_)
    if (!r->dontDestroyOnLoad_) doomed.emplace_back(r.get());
  for (const Ref<GameObject>& o : doomed) DestroyNow(o.get());
  // DestroyNow leaves holes in the update list; the next frame's update walks it.
  std::erase_if(components_, [](Component* c) { return c == nullptr; });
  scheduler_.RemoveEnded();
  activeScene_ = name;
  ++sceneLoads_;
  auto it = scenes_.find(name);
  it->second(*this);
  phase_ = saved;
}

// ---------------------------------------------------------------- frame

bool Engine::quitRequested() const { return quit_; }

void Engine::Step() {
  g_current = this;
  const auto now = std::chrono::steady_clock::now();
  if (frame_ > 0) realDeltaTime_ = std::chrono::duration<float>(now - lastStepStart_).count();
  lastStepStart_ = now;
  int played = 0;
  do {
    PlayFrame(played == 0);
    ++played;
  } while (played < framesPerStep_);
  phase_ = Phase::Present;
  host_->Present(*this);
  phase_ = Phase::Idle;
}

void Engine::PlayFrame(bool poll) {
  ++frame_;
  scheduler_.SetFrame(frame_);
  phase_ = Phase::Start;
  host_->BeginFrame(*this, poll);
  RunStarts();
  phase_ = Phase::Update;
  RunUpdates();
  phase_ = Phase::Sequences;
  scheduler_.ResumeDue(false);
  phase_ = Phase::Physics;
  host_->StepPhysics(kFrameTime);
  phase_ = Phase::EndOfFrame;
  scheduler_.ResumeDue(true);
  phase_ = Phase::Destroy;
  ProcessDestroyQueue();
  scheduler_.RemoveEnded();
  host_->EndFrame();
  if (hasPendingScene_) {
    hasPendingScene_ = false;
    DoLoadScene(pendingScene_);
  }
}

void Engine::RunStarts() {
  // Components made since the last frame join the update list now, in creation order.
  std::vector<Component*> fresh;
  fresh.swap(pendingStart_);
  for (Component* c : fresh) components_.push_back(c);
  for (Component* c : fresh) {
    if (!c->IsAlive() || c->pendingDestroy_) continue;
    if (!c->started_ && c->awoken_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::RunUpdates() {
  // Components created during this loop wait in pendingStart_, so the list does not grow;
  // destruction is deferred, so no pointer here dies before the loop ends.
  const size_t n = components_.size();
  bool dropped = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->noUpdate_ || c->pendingDestroy_ || !c->awoken_ || !c->enabled_ || !c->gameObject_) continue;
    // Many wait on inactive objects (hidden panels): their object's activity is read once per
    // change of the tree, not every frame.
    if (c->activeAt_ != treeVersion_) {
      c->activeCached_ = c->gameObject_->activeInHierarchy();
      c->activeAt_ = treeVersion_;
    }
    if (!c->activeCached_) continue;
    if (!c->started_) {  // was inactive when it was new
      c->started_ = true;
      c->Start();
      continue;
    }
    c->Update();
    dropped = dropped || c->noUpdate_;
  }
  // A component found to have no Update of its own leaves the list for good.
  if (dropped) std::erase_if(components_, [](Component* c) { return c && c->noUpdate_; });
}

// ---------------------------------------------------------------- destruction

void Engine::ProcessDestroyQueue() {
  // Entries queued while destroying (an OnDestroy that destroys) are handled in the same pass.
  for (size_t i = 0; i < destroyQueue_.size();) {
    DelayedDestroy d = destroyQueue_[i];
    if (!d.token->alive) {
      destroyQueue_.erase(destroyQueue_.begin() + static_cast<long>(i));
      continue;
    }
    if (d.dueFrame > frame_) {
      ++i;
      continue;
    }
    destroyQueue_.erase(destroyQueue_.begin() + static_cast<long>(i));
    if (d.object) DestroyNow(d.object);
    else DestroyComponentNow(d.component);
  }
  std::erase_if(components_, [](Component* c) { return c == nullptr; });
}

void Engine::ForgetComponent(Component* c) {
  for (auto& p : components_)
    if (p == c) p = nullptr;
  std::erase(pendingStart_, c);
  scheduler_.Forget(c);
}

void Engine::DestroyComponentNow(Component* c) {
  if (!c || !c->IsAlive()) return;
  GameObject* owner = c->gameObject_;
  c->pendingDestroy_ = true;
  TreeChanged();
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  ForgetComponent(c);
  auto& list = owner->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == c) {
      std::unique_ptr<Component> doomed = std::move(*it);
      list.erase(it);
      TreeChanged();
      break;  // freed here
    }
  }
}

bool Engine::RunExitHooks(GameObject* object) {
  // Last component first. A hook may add components to this object (the list grows and may
  // move) or have some taken off, so the list is read afresh by index at every step; ones
  // added behind the walk are met by the caller's next pass.
  bool ran = false;
  for (size_t i = object->components_.size(); i-- > 0;) {
    if (i >= object->components_.size()) continue;
    Component* c = object->components_[i].get();
    if (c->pendingDestroy_) continue;  // its hooks have run
    ran = true;
    c->pendingDestroy_ = true;
    TreeChanged();
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
  }
  return ran;
}

void Engine::DestroyNow(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  object->pendingDestroy_ = true;
  TreeChanged();
  // Children first, last child first, then the object's own components. Hooks may give the
  // object new children or components; repeat until a pass finds nothing new, so that all of
  // them are destroyed with it (and none is freed while the update lists still name it).
  do {
    while (!object->children_.empty()) DestroyNow(object->children_.back().get());
  } while (RunExitHooks(object) || !object->children_.empty());
  for (size_t i = 0; i < object->components_.size(); ++i) ForgetComponent(object->components_[i].get());
  auto& owner = object->parent_ ? object->parent_->children_ : roots_;
  for (auto it = owner.begin(); it != owner.end(); ++it) {
    if (it->get() == object) {
      std::unique_ptr<GameObject> doomed = std::move(*it);
      owner.erase(it);
      TreeChanged();
      doomed->components_.clear();
      break;  // doomed freed here; its token reads dead
    }
  }
}

// ---------------------------------------------------------------- static-style API

GameObject* Instantiate(const Prefab& prefab, Vec3 position, Vec3 eulerAngles, GameObject* parent) {
  return Engine::Current()->Instantiate(prefab, position, eulerAngles, parent);
}
GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
  return Engine::Current()->Instantiate(prefab, parent);
}
void Destroy(GameObject* object, float delaySeconds) { Engine::Current()->Destroy(object, delaySeconds); }
void Destroy(Component* component, float delaySeconds) { Engine::Current()->Destroy(component, delaySeconds); }
GameObject* FindObject(std::string_view name, bool includeInactive) {
  return Engine::Current()->Find(name, includeInactive);
}
double Time::time() { return Engine::Current()->time(); }
long long Time::frameCount() { return Engine::Current()->frameCount(); }
int RandomRange::Int(int a, int b) { return Engine::Current()->random().Range(a, b); }
float RandomRange::Float(float a, float b) { return Engine::Current()->random().Range(a, b); }

}  // namespace engine
