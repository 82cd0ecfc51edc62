#pragma once
// The base of everything the engine calls at fixed moments of its life.
//
// The moments are virtual methods; a component overrides the ones it needs.
// The per-frame ones (Update, LateUpdate, PhysicsStep) cost nothing for a
// component that does not override them: the base version tells the world to
// stop calling it. An override therefore never calls the base version.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
struct Collision;
class Collider;

class Component : public Handled {
 public:
  virtual ~Component();

  SceneObject& Object() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, its object active in the hierarchy, and not destroyed.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  // Frame routines owned by this component. Starting one runs its first step
  // inside the call. On an inactive or dying object nothing starts (an empty id).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Operations that repeating timers can call by name.
  void DefineOperation(std::string name, std::function<void()> operation);
  // Calls `operation` after `delay` seconds of game time, then every `rate` seconds
  // (once only when rate <= 0). Ends with the component or CancelInvoke.
  void InvokeRepeating(std::string_view operation, float delay, float rate);
  void Invoke(std::string_view operation, float delay) { InvokeRepeating(operation, delay, 0.0f); }
  void CancelInvoke(std::string_view operation = {});  // empty: every timer of this component
  bool CallOperation(std::string_view operation);      // false (and a warning) if unknown

 protected:
  Component() = default;

  // Life moments, in the order the engine calls them.
  virtual void OnCreate() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void BeforeFirstFrame() {}
  virtual void PhysicsStep();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnTriggerEntry(Collider& /*other*/) {}
  virtual void OnContactBegin(const Collision& /*collision*/) {}
  virtual void OnContactStay(const Collision& /*collision*/) {}
  virtual void OnBecameVisible() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class SceneObject;
  friend class RoutineScheduler;
  friend class LifeMoments;  // the physics and render modules deliver their moments through it

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;    // OnCreate has run
  bool activated_ = false;  // OnActivate ran and OnDeactivate has not yet
  bool started_ = false;    // BeforeFirstFrame has run
  bool startQueued_ = false;
  bool destroyed_ = false;    // destruction requested; freed at the end of the frame
  bool destroyDone_ = false;  // OnDestroy has run
  bool freed_ = false;        // being freed by the destruction flush
  std::uint8_t parkedIn_ = 0;      // the world's per-frame lists this one is parked from
  std::uint64_t startOrder_ = 0;  // when BeforeFirstFrame ran: its place in those lists
  int routineCount_ = 0;
  std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

// `dynamic_cast<T*>(component)` with a memo: each kind of component is either a
// T at a fixed offset or no T at all, so the answer for a kind (known by its
// type_info) is worked out once and then read back. GetComponent asks this of
// every component it passes, and a cast that fails walks the whole class tree.
// The memo is a small table per T and thread, filled by open addressing: a kind
// keeps the first free slot from its hash on, so two kinds that hash alike do not
// push each other out (and are cast again and again); a kind that finds the table
// full is simply cast.
template <class T>
T* ComponentCast(Component* c) {
  struct Entry {
    const std::type_info* kind = nullptr;
    std::ptrdiff_t offset = 0;  // of the T within the component, or kNotA
  };
  constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  constexpr std::size_t kSlots = 64;
  static thread_local Entry memo[kSlots];
  const std::type_info* kind = &typeid(*c);
  const auto bits = reinterpret_cast<std::uintptr_t>(kind);
  std::size_t slot = ((bits >> 4) ^ (bits >> 10)) % kSlots;
  for (std::size_t probes = 0; probes < kSlots; ++probes, slot = (slot + 1) % kSlots) {
    Entry& e = memo[slot];
    if (e.kind == kind) {
      return e.offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset);
    }
    if (e.kind) continue;
    T* cast = dynamic_cast<T*>(c);
    e.kind = kind;
    e.offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : kNotA;
    return cast;
  }
  return dynamic_cast<T*>(c);
}

// The door through which engine modules (physics, rendering) call the life
// moments they own, with the engine's error handling around each call.
class LifeMoments {
 public:
  static void TriggerEntry(Component& c, Collider& other);
  static void ContactBegin(Component& c, const Collision& collision);
  static void ContactStay(Component& c, const Collision& collision);
  static void BecameVisible(Component& c);
};

}  // namespace engine
