// SPDX-License-Identifier: MIT
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Engine.h"

namespace engine {

// Implements a node of the scene tree: each object owns its components and children, while the
// engine owns the roots. Only local pose is stored; world position, angles and scale are worked
// out by walking up the parents on every call. Attaching a component, reparenting or changing the
// active flag bumps the engine's tree version, which makes cached activity stale. SetActive and
// SetParent then compare activity before and after, and PropagateActive runs the enable and
// disable hooks down the subtree if it changed.
GameObject::GameObject(Engine& engine, std::string objectName) : name(std::move(objectName)), engine_(engine) {}

GameObject::~GameObject() = default;

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

// The walk starts at this object, so an object counts as a child of itself; SetParent's assert
// relies on that to refuse self-parenting as well as cycles.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* p = this; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

// Takes one name per slash: "a/b" looks for a child "a", then for "b" under it. Inactive children
// match too. The first sibling of a given name is final, with no return to a later namesake if the
// rest of the path fails. An empty path gives this object.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* node = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const auto& ch : node->children_) {
      if (!ch->pendingDestroy_ && ch->name == part) {
        next = ch.get();
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(node);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  assert(!newParent || !newParent->IsChildOf(this));
  // World pose and activity are read while the old parent is still linked; after the move they
  // would be computed through the new one.
  Vec3 worldPos = position();
  Vec3 worldAngles = eulerAngles();
  Vec3 worldScale = lossyScale();
  bool wasActive = activeInHierarchy();

  std::unique_ptr<GameObject> self;
  auto& owner = parent_ ? parent_->children_ : engine_.roots_;
  for (auto it = owner.begin(); it != owner.end(); ++it) {
    if (it->get() == this) {
      self = std::move(*it);
      owner.erase(it);
      break;
    }
  }
  assert(self);
  parent_ = newParent;
  (newParent ? newParent->children_ : engine_.roots_).push_back(std::move(self));
  engine_.TreeChanged();

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetEulerAngles(worldAngles);
    // Dividing by the new parent's scale keeps the world scale: 3 under a parent of 2 becomes a
    // local 1.5. A zero axis cannot be divided out, so it takes the world value.
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
    localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                  ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  if (wasActive != activeInHierarchy()) PropagateActive(wasActive);
}

bool GameObject::activeInHierarchy() const {
  // Asked for every component every frame; kept until the tree next changes.
  const uint64_t version = engine_.treeVersion();
  if (activeAt_ != version) {
    activeCached_ = active_ && (!parent_ || parent_->activeInHierarchy());
    activeAt_ = version;
  }
  return activeCached_;
}

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  bool was = activeInHierarchy();
  active_ = active;
  // Must come between the flag change and the next read, or activeInHierarchy would return its
  // cached old answer.
  engine_.TreeChanged();
  if (was != activeInHierarchy()) PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  // By index: a hook may add components to this object, which may move the list.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->awoken_ || !c->enabled_ || c->pendingDestroy_) continue;
    if (now && !c->enableCalled_) {
      // Set before the hook runs, so a nested activity change inside it sees the right state and
      // the calls stay paired.
      c->enableCalled_ = true;
      c->OnEnable();
    } else if (!now && c->enableCalled_) {
      c->enableCalled_ = false;
      c->OnDisable();
    }
  }
  // Children: copy the list, a hook may reparent.
  std::vector<GameObject*> kids;
  kids.reserve(children_.size());
  for (const auto& ch : children_) kids.push_back(ch.get());
  for (GameObject* ch : kids)
    if (ch->active_) ch->PropagateActive(wasActive);
}

Affine2D GameObject::LocalMatrix() const {
  return Affine2D::TRS(localPosition.xy(), localEulerAngles.z, {localScale.x, localScale.y});
}

Affine2D GameObject::WorldMatrix() const {
  Affine2D m = LocalMatrix();
  // Parents multiply on the left, so a point passes through the innermost transform first.
  for (const GameObject* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
  return m;
}

Vec3 GameObject::position() const {
  // Only x and y go through the matrices; z is a plain sum of local depths, untouched by parent
  // scale or rotation.
  Vec2 p = parent_ ? parent_->WorldMatrix().Apply(localPosition.xy()) : localPosition.xy();
  float z = localPosition.z;
  for (const GameObject* q = parent_; q; q = q->parent_) z += q->localPosition.z;
  return {p.x, p.y, z};
}

float GameObject::worldZ() const {
  float z = localPosition.z;
  for (const GameObject* q = parent_; q; q = q->parent_) z += q->localPosition.z;
  return z;
}

void GameObject::SetPosition(Vec3 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  Vec2 local = parent_->WorldMatrix().Inverse().Apply(world.xy());
  float z = world.z;
  for (const GameObject* q = parent_; q; q = q->parent_) z -= q->localPosition.z;
  localPosition = {local.x, local.y, z};
}

Vec3 GameObject::eulerAngles() const {
  Vec3 e = localEulerAngles;
  for (const GameObject* p = parent_; p; p = p->parent_) e += p->localEulerAngles;
  return e;
}

void GameObject::SetEulerAngles(Vec3 world) {
  // Angles add up along the chain, so the parent's sum is subtracted: world 90 under a parent at
  // 30 stores 60.
  Vec3 pe = parent_ ? parent_->eulerAngles() : Vec3{};
  localEulerAngles = world - pe;
}

Vec3 GameObject::lossyScale() const {
  Vec3 s = localScale;
  for (const GameObject* p = parent_; p; p = p->parent_)
    s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
  return s;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
  Vec2 p = WorldMatrix().Apply(local.xy());
  return {p.x, p.y, position().z + local.z};
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  engine_.TreeChanged();
  // Queues the component for Start in a later frame's start phase, even when Awake is held back
  // below.
  engine_.RegisterComponent(raw);
  // Inside a builder, Awake waits until the whole copy exists.
  bool building = false;
  for (const GameObject* p = this; p; p = p->parent_)
    if (p->building_) building = true;
  if (!building) {
    raw->awoken_ = true;
    raw->Awake();
    // Tested after Awake, so whatever Awake changed about the component or its object is
    // respected.
    if (raw->enabled_ && activeInHierarchy() && !raw->pendingDestroy_) {
      raw->enableCalled_ = true;
      raw->OnEnable();
    }
  }
}

}  // namespace engine
