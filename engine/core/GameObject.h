// SPDX-License-Identifier: MIT
#pragma once
// A node of the scene tree: name, tag, active flag, transform, components and children.
// The parent owns its children; a root object is owned by the engine. Positions are world
// units; rotations are Euler angles in degrees (only z turns the 2D picture).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Engine;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Engine& engine() const { return engine_; }

  // --- hierarchy
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  // nullptr makes it a root object. With worldPositionStays the world pose is kept.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  // A direct child by name, or a path of names separated by '/'.
  GameObject* Find(std::string_view path) const;
  bool IsChildOf(const GameObject* ancestor) const;

  // --- activity
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  // --- transform
  Vec3 localPosition;
  Vec3 localEulerAngles;
  Vec3 localScale{1, 1, 1};
  Vec3 position() const;
  float worldZ() const;  // position().z, without the rest
  void SetPosition(Vec3 world);
  Vec3 eulerAngles() const;  // world angles: sums along the parents
  void SetEulerAngles(Vec3 world);
  Vec3 lossyScale() const;
  Affine2D LocalMatrix() const;
  Affine2D WorldMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;

  // --- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->pendingDestroy_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    CollectComponents<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Being destroyed at the next destroy point (or already gone).
  bool isDestroying() const { return pendingDestroy_ || !IsAlive(); }
  bool keptAcrossLoads() const { return dontDestroyOnLoad_; }

 private:
  friend class Engine;
  // GetComponentsInChildren below the first object: an active parent leaves only each child's
  // own flag to check.
  template <typename T>
  void CollectComponents(std::vector<T*>& out, bool includeInactive) const {
    for (const auto& c : components_)
      if (!c->pendingDestroy_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& ch : children_)
      if (includeInactive || ch->active_) ch->CollectComponents<T>(out, includeInactive);
  }
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool wasActive);

  Engine& engine_;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool active_ = true;
  bool pendingDestroy_ = false;
  bool dontDestroyOnLoad_ = false;
  bool building_ = false;              // inside a template's builder: Awake waits for the end
  mutable bool activeCached_ = false;  // activeInHierarchy() as of tree version activeAt_
  mutable uint64_t activeAt_ = 0;
};

// An object template: a builder that fills a fresh object with components and children.
// `position`, `eulerAngles` and `scale` are the template's own pose (used when a copy is made
// without an explicit pose, e.g. a part placed "at the template's own position").
struct Prefab {
  std::string name;
  std::function<void(GameObject&)> build;
  Vec3 position;
  Vec3 eulerAngles;
  Vec3 scale{1, 1, 1};
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
