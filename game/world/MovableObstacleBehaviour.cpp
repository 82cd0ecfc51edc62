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
  const engine::Vec3 from = start->transform.Position();
  const engine::Vec3 to = end->transform.Position();
  engine::SceneObject* vehicle = currentObstacle.Get();
  if (vehicle) vehicle->transform.SetPosition(from + (to - from) * t);
  if (lerpTime < duration) return;
  // The trip is over: the next vehicle waits at the start and moves from the next frame.
  if (vehicle) {
    vehicle->SetActive(false);
    vehicle->transform.SetPosition(from);
  }
  lerpTime = 0.0f;
  currentObstacle = PickVehicle();
  if (engine::SceneObject* next = currentObstacle.Get()) next->SetActive(true);
}
