/*
 * Ties a component to its object and its world: enabling, routines, and operations called by name.
 * The component keeps its own flags and its table of operations, while timers and routines are
 * handed to the world with this component as their owner. The world is found through owner_, which
 * must be set before any call that needs it.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return owner_->transform; }
World& Component::GetWorld() const { return owner_->GetWorld(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On an inactive object or one still being built only the flag changes; the world is not told.
  if (!owner_->ActiveInHierarchy() || owner_->pendingBuild_) return;
  if (enabled) {
    GetWorld().ActivateComponent(*this);
  } else {
    GetWorld().DeactivateComponent(*this);
  }
}

// The base versions of the per-frame moments run once: they take the component
// off the world's list for that moment.
void Component::PhysicsStep() { GetWorld().DropFromList(GetWorld().physicsList_, *this); }
void Component::Update() { GetWorld().DropFromList(GetWorld().updateList_, *this); }
void Component::LateUpdate() { GetWorld().DropFromList(GetWorld().lateList_, *this); }

RoutineId Component::StartRoutine(Routine routine) {
  if (destroyed_ || !owner_->ActiveInHierarchy() || owner_->pendingBuild_) {
    Log::Debug("A routine was not started on \"" + owner_->name + "\": the object is inactive or being destroyed");
    return {};
  }
  return GetWorld().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) { GetWorld().Routines().StopIfOwnedBy(id, *this); }

void Component::StopAllRoutines() { GetWorld().Routines().StopOwnedBy(*this); }

void Component::DefineOperation(std::string name, std::function<void()> operation) {
  // A known name has its operation replaced in place, so each name has one entry.
  for (auto& [n, op] : operations_) {
    if (n == name) {
      op = std::move(operation);
      return;
    }
  }
  operations_.emplace_back(std::move(name), std::move(operation));
}

bool Component::CallOperation(std::string_view operation) {
  for (auto& [n, op] : operations_) {
    if (n == operation) {
      // An empty function counts as found: nothing runs, yet the result is true.
      if (op) op();
      return true;
    }
  }
  Log::Warning("Trying to call the operation \"" + std::string(operation) + "\" on \"" + owner_->name +
               "\", which has none of that name");
  return false;
}

void Component::InvokeRepeating(std::string_view operation, float delay, float rate) {
  World& w = GetWorld();
  // The timer holds the name, not the function, and the name is not checked here. Asking twice
  // adds two timers.
  w.timers_.push_back({this, std::string(operation), w.time.gameTime + delay, rate, false});
}

void Component::CancelInvoke(std::string_view operation) {
  for (auto& t : GetWorld().timers_) {
    // Timers are only marked, so no entry of the list moves here.
    if (t.owner == this && (operation.empty() || t.operation == operation)) t.cancelled = true;
  }
}

}  // namespace engine
