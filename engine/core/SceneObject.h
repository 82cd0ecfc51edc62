#pragma once
// A node of a scene: name, tag, layer, active flag, transform and components.
// Owned by its world; destroyed only at the end of a frame. An object destroyed
// this frame (and its components) gets no more per-frame moments (Update,
// LateUpdate, PhysicsStep, routines, timers, contact reports), yet stays
// reachable, components and all, until the frame's flush frees it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class SceneObject final : public Handled {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject();

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31
  // Shows the game and is no part of its state (a sparkle, a toast): no rule
  // reads it, so the state's hash leaves it and its children out, and a seeded
  // run repeats whatever such looks it shows.
  bool presentationOnly = false;

  Transform transform{*this};

  World& GetWorld() const { return *world_; }
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }  // destruction requested this frame
  bool CompareTag(std::string_view t) const { return tag == t; }
  std::uint64_t CreationIndex() const { return creationIndex_; }

  // Adds a component; on an active object its creation and activation run at once.
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // Components stay reachable until they are freed at the end of the frame:
  // one destroyed this frame is still found (also inside a sibling's OnDestroy),
  // though it gets no more per-frame moments.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->freed_) continue;
      if (T* t = As<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (c->freed_) continue;
      if (T* t = As<T>(c.get())) out.push_back(t);
    }
  }
  // Depth-first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.Children()) {
      if (T* t = child->Object().template GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform.Children()) child->Object().GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent()) {
      if (T* c = t->Object().template GetComponent<T>()) return c;
    }
    return nullptr;
  }
  std::span<const std::unique_ptr<Component>> Components() const { return components_; }

  // `c` as a T, or nullptr. Nothing derives from a final class, so its exact
  // type is the whole test, and far cheaper than a cast's walk of the class
  // graph (UI and per-frame lookups ask for final classes many times a frame).
  // The program is linked as one (static libraries): each type has one
  // type_info object, so comparing addresses is exact.
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>) {
      const Component& k = *c;
      return &typeid(k) == &typeid(T) ? static_cast<T*>(c) : nullptr;
    } else {
      return ComponentCast<T>(c);
    }
  }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);

  World* world_;
  std::vector<std::unique_ptr<Component>> components_;
  std::uint64_t creationIndex_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingBuild_ = false;  // made inside a build; moments wait for its end
  bool destroyed_ = false;
  bool dying_ = false;  // in the running destruction flush
  bool survivesLoads_ = false;
};

}  // namespace engine
