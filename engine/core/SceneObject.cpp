/*
 * Toggles an object's active state and hands its new components to the world.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string n) : name(std::move(n)), world_(&world) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  const Transform* parent = transform.Parent();
  const bool now = active && (parent ? parent->Object().activeInHierarchy_ : true);
  // Under an inactive parent only the object's own flag changes; nothing propagates.
  if (now != activeInHierarchy_) world_->PropagateActive(*this, now);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  world_->handles.Add(c);
  // Moving the pointer leaves the component in place, so c stays valid.
  components_.push_back(std::move(component));
  world_->OnAttached(c);
}

}  // namespace engine
