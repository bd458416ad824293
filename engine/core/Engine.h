// SPDX-License-Identifier: MIT
#pragma once
// The runtime: owns the scene tree, runs the fixed 60 Hz frame, and holds the Scheduler that
// runs components' sequences. The parts above core (input, physics, audio, render, the screen
// and the backend) are made and stepped by its host (engine/core/EngineHost.h); the engine
// hands them out by reference.
//
// Frame order (Step): input poll -> Start for components made since the last frame ->
// Update of every active component in creation order -> resume due sequences -> physics
// step -> end-of-frame sequences -> destroy queue -> pending scene load -> present.
// Every frame lasts exactly kFrameTime of game time, whatever the display does.
//
// One engine runs at a time; Engine::Current() reaches it (game code uses the free helpers
// below, in the manner of a game engine's static API).
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineHost.h"
#include "engine/core/FrameTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Sequence.h"

namespace engine {

struct EngineConfig {
  uint64_t seed = 1;
  std::string assetsDir;  // SVG art (<dir>/art) and sound recipes (<dir>/sounds); empty: none
};

class Engine {
 public:
  // The host (a backend) supplies the machine's events, sound and presentation, and makes the
  // parts above core: it is attached here, and detached by the destructor.
  Engine(EngineConfig config, std::unique_ptr<EngineHost> host);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();

  // ---- objects
  // An empty object; root when parent is null. Awake of components added later runs at once.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // A copy of a template at a world pose, optionally under a parent. Awake runs for every
  // component after the builder has finished.
  GameObject* Instantiate(const Prefab& prefab, Vec3 position, Vec3 eulerAngles, GameObject* parent = nullptr);
  // A copy at the template's own pose, as local pose under `parent` (or world pose at root).
  GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
  // Destroyed at this frame's destroy point, or once `delaySeconds` of frame time have passed.
  void Destroy(GameObject* object, float delaySeconds = 0);
  void Destroy(Component* component, float delaySeconds = 0);
  void DontDestroyOnLoad(GameObject* object);

  // First object with this name (searching roots in order, depth first). Inactive objects are
  // skipped unless asked for.
  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots_)
      if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& root : roots_) root->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  // FindObjectsOfType<T>() (active objects only), kept until the tree next changes: read it
  // every frame at no cost. The list is valid until an object or component is made, destroyed,
  // moved or (de)activated; it holds disabled components too, as FindObjectsOfType does.
  template <class T>
  const std::vector<T*>& ObjectsOfType() const {
    auto& slot = typeCache_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<TypeCache<T>>();
    auto& cache = static_cast<TypeCache<T>&>(*slot);
    if (cache.version != treeVersion_) {
      cache.items.clear();
      for (const auto& root : roots_) root->GetComponentsInChildren<T>(cache.items, false);
      cache.version = treeVersion_;
    }
    return cache.items;
  }
  // Counts changes of the tree's shape: objects and components made, destroyed, moved,
  // activated or deactivated (not transforms or enabled flags).
  uint64_t treeVersion() const { return treeVersion_; }
  void TreeChanged() { ++treeVersion_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // ---- scenes
  void RegisterScene(std::string name, std::function<void(Engine&)> builder);
  bool HasScene(std::string_view name) const;
  // Takes effect after the current frame: every object not kept across loads is destroyed,
  // then the scene's builder runs. An unknown name logs an error and changes nothing.
  void LoadScene(std::string_view name);
  const std::string& activeScene() const { return activeScene_; }
  // Scene loads so far (a reload of the same scene counts).
  long long sceneLoads() const { return sceneLoads_; }
  // Loads a scene now (outside a frame), for start-up and tests.
  void LoadSceneImmediately(std::string_view name);

  // ---- loop
  // One presented frame: framesPerStep() frames of game time, each a whole frame in the
  // order above (the backend is polled before the first; queued input is taken frame by
  // frame as always), then one present. A change of framesPerStep during a step applies at
  // once.
  void Step();
  // Fast-forward: how many frames one Step plays (at least 1). Game time runs that many
  // times faster on screen while every frame stays the same as at normal speed.
  void SetFramesPerStep(int frames) { framesPerStep_ = frames < 1 ? 1 : frames; }
  int framesPerStep() const { return framesPerStep_; }
  long long frameCount() const { return frame_; }
  double time() const { return static_cast<double>(frame_) * kFrameTime; }
  float deltaTime() const { return kFrameTime; }
  // Wall-clock seconds between the starts of the last two frames (kFrameTime before the
  // second frame). Only for measuring the machine (frame-rate read-outs): game time is
  // deltaTime().
  float realDeltaTime() const { return realDeltaTime_; }
  bool quitRequested() const;
  void RequestQuit() { quit_ = true; }

  // ---- subsystems
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  Input& input() { return *parts_.input; }
  PhysicsWorld& physics() { return *parts_.physics; }
  AudioSystem& audio() { return *parts_.audio; }
  RenderSystem& render() { return *parts_.render; }
  Backend& backend() { return *parts_.backend; }
  Screen& screen() { return *parts_.screen; }
  const EngineConfig& config() const { return config_; }

  // ---- used by Component / GameObject
  void RegisterComponent(Component* c);
  enum class Phase { Idle, Start, Update, Sequences, Physics, EndOfFrame, Destroy, Load, Present };
  Phase phase() const { return phase_; }

 private:
  // One frame of game time; `poll` asks the backend for new input first.
  void PlayFrame(bool poll);
  void RunStarts();
  void RunUpdates();
  void ProcessDestroyQueue();
  // Runs the exit hooks, then frees the object with its children and components. Safe when a
  // hook adds or removes components or children, here or elsewhere.
  void DestroyNow(GameObject* object);
  // OnDisable/OnDestroy of the object's components not yet on their way out; true if any ran.
  bool RunExitHooks(GameObject* object);
  void DestroyComponentNow(Component* c);
  void ForgetComponent(Component* c);
  void DoLoadScene(const std::string& name);
  void Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
  void AwakeTree(GameObject* object);
  friend class GameObject;

  EngineConfig config_;
  std::unique_ptr<EngineHost> host_;
  EngineParts parts_;  // owned by the host
  Random random_;
  Scheduler scheduler_;

  std::vector<std::unique_ptr<GameObject>> roots_;
  uint64_t treeVersion_ = 1;
  struct TypeCacheBase {
    virtual ~TypeCacheBase() = default;
    uint64_t version = 0;
  };
  template <class T>
  struct TypeCache : TypeCacheBase {
    std::vector<T*> items;
  };
  mutable std::unordered_map<std::type_index, std::unique_ptr<TypeCacheBase>> typeCache_;
  std::vector<Component*> components_;  // creation order; live (started or not), less those without an Update
  std::vector<Component*> pendingStart_;
  struct DelayedDestroy {
    long long dueFrame;
    std::shared_ptr<LifeToken> token;
    GameObject* object;
    Component* component;
  };
  std::vector<DelayedDestroy> destroyQueue_;

  std::map<std::string, std::function<void(Engine&)>, std::less<>> scenes_;
  std::string pendingScene_;
  bool hasPendingScene_ = false;
  std::string activeScene_;
  long long sceneLoads_ = 0;

  long long frame_ = 0;
  int framesPerStep_ = 1;
  float realDeltaTime_ = kFrameTime;
  std::chrono::steady_clock::time_point lastStepStart_;
  Phase phase_ = Phase::Idle;
  bool quit_ = false;
  Engine* previous_ = nullptr;
};

// ---- the static-style API game code uses (all go through Engine::Current())
GameObject* Instantiate(const Prefab& prefab, Vec3 position, Vec3 eulerAngles, GameObject* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component, float delaySeconds = 0);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current()->FindObjectOfType<T>(includeInactive);
}
GameObject* FindObject(std::string_view name, bool includeInactive = false);

namespace Time {
inline float deltaTime() { return kFrameTime; }
double time();
long long frameCount();
}  // namespace Time

namespace RandomRange {
int Int(int a, int b);          // [a, b)
float Float(float a, float b);  // [a, b]
}  // namespace RandomRange

}  // namespace engine
