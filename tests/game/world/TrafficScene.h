#pragma once
// Traffic as the lanes make it: a path from x -5 to 5 along a lane, and
// vehicles on the vehicles' layer with a trigger box, an engine sound, a horn
// when seen and a hit sound.
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/world/CarBehaviour.h"
#include "game/world/MovableObstacleBehaviour.h"
#include "game/world/Playfield.h"

namespace testing_support {

// A traffic object at lane z with `vehicles` cars, each trip taking minDuration to maxDuration seconds.
inline MovableObstacleBehaviour& MakeTraffic(engine::World& world, float z, int vehicles = 2, float minDuration = 10.0f,
                                             float maxDuration = 20.0f) {
  MovableObstacleBehaviour* made = nullptr;
  world.Build([&] {
    engine::SceneObject& o = world.CreateObject("Traffic");
    o.transform.SetPosition({0.0f, 0.0f, z});
    engine::SceneObject& start = world.CreateObject("Start", &o.transform);
    start.transform.SetLocalPosition({-5.0f, 0.0f, 0.0f});
    engine::SceneObject& end = world.CreateObject("End", &o.transform);
    end.transform.SetLocalPosition({5.0f, 0.0f, 0.0f});
    auto& m = o.AddComponent<MovableObstacleBehaviour>();
    for (int i = 0; i < vehicles; ++i) {
      engine::SceneObject& v = world.CreateObject("Vehicle" + std::to_string(i), &o.transform);
      v.layer = Playfield::Layer::Vehicles;
      v.transform.SetLocalPosition({-5.0f, 0.0f, 0.0f});
      v.AddComponent<engine::BoxCollider>(
          engine::BoxColliderDef{.center = {0, 0.9f, 0}, .size = {1.5f, 0.7f, 0.7f}, .isTrigger = true});
      auto& car = v.AddComponent<CarBehaviour>();
      car.enableSfx = engine::AudioEvent("Play_Engine");
      car.visibleSfx = engine::AudioEvent("Play_Horn");
      car.triggerEnterSfx = engine::AudioEvent("Play_Hit");
      m.obstacles.push_back(v);
    }
    m.initPos = start;
    m.endPos = end;
    m.minDuration = minDuration;
    m.maxDuration = maxDuration;
    made = &m;
  });
  return *made;
}

}  // namespace testing_support
