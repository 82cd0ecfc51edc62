#pragma once
// The world: every scene object, the frame loop and the process-wide pieces
// (time, randomness, preferences, log, scenes, resources, screen and
// application facts, engine subsystems). Static facades (Time, Random, Log, ...)
// reach the current world, which is the one made last and not yet destroyed.
//
// One frame, in order (World::Frame):
//   1 clocks  2 BeforeFirstFrame  3 physics steps  4 input  5 Update
//   6 routines, then repeating timers, then async frame loops
//   7 LateUpdate and the late subsystems (animation, cameras, UI layout)
//   8 visibility (and drawing, with a window)  9 destruction
//   10 end-of-frame routines, their destructions, then a requested scene load
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/ChildList.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"

namespace engine {

struct WorldOptions {
  std::filesystem::path dataDir;  // empty: ResolveDataDir()
  double frameTime = 1.0 / 60.0;  // the virtual clock's frame, for RunFrames/RunSeconds
  std::uint32_t seed = 0;
  std::int64_t clockEpochMs = 0;  // the local clock at start (the real clock in windowed runs)
  bool echoLog = true;            // log lines to standard error
  bool captureLog = false;        // keep log lines for tests, from the first one
  std::filesystem::path logFile;  // opened first (before the preferences are read); empty: none
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull() { return current_; }
  static Logger* CurrentLogger() { return current_ ? &current_->log : nullptr; }

  // ---- frames
  void Frame(double realDeltaSeconds);
  void RunFrames(int count);
  void RunSeconds(double seconds);  // whole virtual frames covering `seconds`
  double FrameTime() const { return options_.frameTime; }
  bool InEndOfFrameStage() const { return inEndOfFrame_; }
  // Frames of the virtual clock that RunSeconds(seconds) runs.
  int FramesIn(double seconds) const;

  // Drawing happens inside the frame, at step 8 after visibility, while every
  // object the frame laid out is alive: the frame's destructions (step 9) and a
  // scene load (step 10) come after it. The window and a screenshot draw
  // through this hook; without one nothing is drawn (headless runs).
  void SetDrawHook(std::function<void()> hook) { drawHook_ = std::move(hook); }
  bool InDrawStage() const { return inDraw_; }
  // Destroys every object the normal way (OnDestroy runs once for each) and saves preferences.
  void Shutdown();

  // ---- scene objects
  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A copy named template name + "(Clone)", placed by the template under `parent`.
  SceneObject& Instantiate(const Template& t, Transform* parent = nullptr);
  SceneObject& Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // Runs `build`, then the creation moments of everything it made, in creation order.
  void Build(const std::function<void()>& build);
  void Destroy(SceneObject& object);  // at the end of the frame, children and components with it
  void Destroy(Component& component);
  void DontDestroyOnLoad(SceneObject& object);

  // Active objects in creation order.
  SceneObject* FindWithTag(std::string_view tag) const;
  void FindAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
  // The first switched-on component of the kind on any active object; every
  // component of an object is looked at, as FindObjectsOfType does.
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& o : objects_) {
      if (!o->activeInHierarchy_ || o->destroyed_) continue;
      for (const auto& c : o->components_) {
        if (c->destroyed_ || !c->enabled_) continue;
        if (auto* t = SceneObject::As<T>(c.get())) return t;
      }
    }
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out) const {
    for (const auto& o : objects_) {
      if (!o->activeInHierarchy_ || o->destroyed_) continue;
      for (const auto& c : o->components_) {
        if (c->destroyed_ || !c->enabled_) continue;
        if (auto* t = SceneObject::As<T>(c.get())) out.push_back(t);
      }
    }
  }
  // For a caller that looks for a kind every frame: the kind's components, whatever
  // their state, in the order FindObjectsOfType meets them. The world's objects are
  // walked for them again only once a component has been added or freed since.
  template <class T>
  struct KnownComponents {
    std::vector<T*> all;
    std::uint64_t version = 0;  // the world's component version they were found at
  };
  template <class T>
  std::span<T* const> ComponentsOfType(KnownComponents<T>& known) const {
    return Known(known);
  }
  // As FindObjectsOfType, and the same result, by way of what `known` holds.
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, KnownComponents<T>& known) const {
    for (T* t : Known(known)) {
      if (Findable(*t)) out.push_back(t);
    }
  }
  template <class T>
  T* FindObjectOfType(KnownComponents<T>& known) const {
    for (T* t : Known(known)) {
      if (Findable(*t)) return t;
    }
    return nullptr;
  }
  std::span<Transform* const> Roots() const { return roots_; }
  std::size_t ObjectCount() const { return objects_.size(); }

  // ---- routines, async frame loops
  RoutineScheduler& Routines() { return routines_; }
  RoutineId StartLoop(Routine routine) { return routines_.Start(std::move(routine), nullptr); }
  void StopLoop(RoutineId id) { routines_.Stop(id); }

  // ---- scenes (build index = order of registration)
  void RegisterScene(std::string name, std::function<void(World&)> build);
  void LoadScene(std::string_view name);  // at the end of the frame
  void LoadScene(int buildIndex);
  void OpenScene(std::string_view name);  // at once (start-up, tests)
  const std::string& ActiveSceneName() const { return activeScene_; }
  int ActiveSceneIndex() const;
  bool HasScene(std::string_view name) const;
  std::vector<std::string> SceneNames() const;  // in build index order
  Event<const std::string&> onSceneLoaded;

  // ---- engine subsystems
  // The first subsystem that is a T. Per-frame code looks its subsystems up
  // often, so a found one is remembered by kind (a cast walk over every
  // subsystem per call was a visible share of a frame); adding a subsystem
  // forgets them all, as the first match may change.
  template <class T>
  T* FindSubsystem() const {
    const std::size_t kind = SubsystemKind<T>();
    if (kind < foundSubsystems_.size() && foundSubsystems_[kind]) return static_cast<T*>(foundSubsystems_[kind]);
    for (const auto& s : subsystems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) {
        RememberSubsystem(kind, t);
        return t;
      }
    }
    return nullptr;
  }
  template <class T>
  T& GetSubsystem() {
    if (T* t = FindSubsystem<T>()) return *t;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    AddSubsystem(std::move(owned));
    return ref;
  }

  // Watched transforms that moved since the last call; the caller reads each
  // one's world placement. The list is cleared by the call.
  std::span<Transform* const> TakeMovedTransforms();

  const std::filesystem::path& DataDir() const { return dataDir_; }

  TimeState time;
  RandomGenerator random;
  Logger log;
  PreferenceStore preferences;
  ScreenState screen;
  ApplicationState application;
  ResourceRegistry resources;
  HandleTable handles;

 private:
  friend class SceneObject;
  friend class Component;
  friend class Transform;
  friend class LifeMoments;

  struct Timer {
    Component* owner;
    std::string operation;
    double next;
    double rate;
    bool cancelled;
  };
  struct SceneEntry {
    std::string name;
    std::function<void(World&)> build;
  };

  template <class T>
  const std::vector<T*>& Known(KnownComponents<T>& known) const {
    if (known.version == componentsVersion_) return known.all;
    known.all.clear();
    for (const auto& o : objects_) {
      for (const auto& c : o->components_) {
        if (auto* t = SceneObject::As<T>(c.get())) known.all.push_back(t);
      }
    }
    known.version = componentsVersion_;
    return known.all;
  }
  static bool Findable(const Component& c) {
    return c.enabled_ && !c.destroyed_ && c.owner_->activeInHierarchy_ && !c.owner_->destroyed_;
  }

  // life moments
  void CreateComponent(Component& c);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  void QueueStart(Component& c);
  void PropagateActive(SceneObject& o, bool active);
  void OnAttached(Component& c);
  // The started components that override one per-frame moment, in the order
  // they started. One met switched off or on an inactive object is parked (taken
  // off the list, room kept for it) and put back in its place when it is switched
  // on or its object activated again: the walks skip what sleeps.
  struct MomentList {
    std::vector<Component*> items;
    std::size_t parked = 0;
    std::uint8_t bit;  // in Component::parkedIn_
  };
  void RunStarts();
  void RunList(MomentList& list, void (Component::*moment)(), const char* name);
  void DropFromList(MomentList& list, Component& c);
  void Park(MomentList& list, std::size_t index);
  void Unpark(Component& c);
  void PutBack(MomentList& list, Component& c);
  void AwakenBatch(std::vector<SceneObject*>& batch);

  // destruction
  void MarkDestroyed(SceneObject& o);
  void FlushDestruction();
  void RunDestroyMoments(SceneObject& o);
  void RunDestroyMoments(Component& c);
  void FreeMarked();

  void FireTimers();
  void CarryOutSceneLoad();
  void AddSubsystem(std::unique_ptr<Subsystem> s);
  static std::size_t NextSubsystemKind();
  template <class T>
  static std::size_t SubsystemKind() {
    static const std::size_t kind = NextSubsystemKind();
    return kind;
  }
  void RememberSubsystem(std::size_t kind, void* found) const;
  template <class F>
  void ForEachSubsystem(F call) {
    walkingSubsystems_ = true;
    for (subsystemWalk_ = 0; subsystemWalk_ < subsystems_.size(); ++subsystemWalk_) call(*subsystems_[subsystemWalk_]);
    walkingSubsystems_ = false;
  }
  void AddRoot(Transform& t) { roots_.push_back(&t); }
  void RemoveRoot(Transform& t);
  void QueueMoved(Transform& t) { moved_.push_back(&t); }

  static World* current_;
  World* previous_ = nullptr;
  WorldOptions options_;
  std::filesystem::path dataDir_;

  std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
  std::uint64_t componentsVersion_ = 1;                // counts components added and frees
  ChildList roots_;
  std::uint64_t nextCreationIndex_ = 1;

  MomentList updateList_{.bit = 1}, lateList_{.bit = 2}, physicsList_{.bit = 4};
  MomentList* iterating_ = nullptr;
  std::size_t iterIndex_ = 0;
  std::size_t iterCount_ = 0;  // the walk's end: what was on the list when it began
  bool holes_ = false;         // the walk left empty entries
  std::uint64_t nextStartOrder_ = 1;
  std::vector<Component*> startQueue_;

  std::vector<SceneObject*>* batch_ = nullptr;  // objects being built; their moments wait
  bool sceneBatch_ = false;

  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<SceneObject*> dyingObjects_;
  std::vector<Component*> dyingComponents_;
  bool flushing_ = false;

  std::vector<Timer> timers_;
  bool firingTimers_ = false;

  RoutineScheduler routines_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;  // by Order()
  mutable std::vector<void*> foundSubsystems_;          // by SubsystemKind<T>(): the T* found, or null
  bool closingSubsystems_ = false;                      // the destructor frees them: nothing is remembered
  std::size_t subsystemWalk_ = 0;                       // the entry a stage is calling
  bool walkingSubsystems_ = false;
  static constexpr std::size_t kMovedRoom = 1024;
  std::vector<Transform*> moved_;
  std::vector<Transform*> movedOut_;

  std::vector<SceneEntry> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  bool inEndOfFrame_ = false;
  std::function<void()> drawHook_;
  bool inDraw_ = false;
  bool shutDown_ = false;
  static constexpr double kPreferencesSaveInterval = 0.5;  // real seconds
  double nextPreferencesSave_ = 0.0;
};

}  // namespace engine
