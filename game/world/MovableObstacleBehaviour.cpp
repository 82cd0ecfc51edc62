#include "game/world/MovableObstacleBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

engine::SceneObject* MovableObstacleBehaviour::PickVehicle() const {
  // Entry 0 or 1 with equal chances, whatever the list's length.
  const auto pick = static_cast<std::size_t>(engine::Random::Range(0, 2));
  return pick < obstacles.size() ? obstacles[pick].Get() : nullptr;
}

void MovableObstacleBehaviour::BeforeFirstFrame() {
  if (obstacles.size() < 2) engine::Log::Warning("MovableObstacleBehaviour " + Object().name + " needs two vehicles");
  currentObstacle = PickVehicle();
  duration = engine::Random::Range(minDuration, maxDuration);
}

void MovableObstacleBehaviour::Update() {
  const engine::SceneObject* start = initPos.Get();
  const engine::SceneObject* end = endPos.Get();
  if (!start || !end) return;
  lerpTime += engine::Time::DeltaTime();
  const float t = duration > 0.0f ? engine::Clamp01(lerpTime / duration) : 1.0f;
  engine::SceneObject* vehicle = currentObstacle.Get();
  // Path ends and vehicle under one parent (as authored): the world placement follows from
  // the local one, with no inverse of the parent's placement each frame.
  const engine::Transform* parent = vehicle ? vehicle->transform.Parent() : nullptr;
  const bool local = parent && start->transform.Parent() == parent && end->transform.Parent() == parent;
  const engine::Vec3 from = local ? start->transform.LocalPosition() : start->transform.Position();
  const engine::Vec3 to = local ? end->transform.LocalPosition() : end->transform.Position();
  if (vehicle) {
    const engine::Vec3 at = from + (to - from) * t;
    local ? vehicle->transform.SetLocalPosition(at) : vehicle->transform.SetPosition(at);
  }
  if (lerpTime < duration) return;
  // The trip is over: the next vehicle waits at the start and moves from the next frame.
  if (vehicle) {
    vehicle->SetActive(false);
    local ? vehicle->transform.SetLocalPosition(from) : vehicle->transform.SetPosition(from);
  }
  lerpTime = 0.0f;
  currentObstacle = PickVehicle();
  if (engine::SceneObject* next = currentObstacle.Get()) next->SetActive(true);
}
