#pragma once
// A road's traffic: drives one vehicle at a time along a straight path from
// initPos to endPos in `duration` seconds of game time, then starts the next
// (entry 0 or 1 of `obstacles`, at random) from the start. The trip time is
// drawn once, before the first frame, and kept for every trip: a pooled
// traffic object resumes its trip where it was when its lane was recycled.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class MovableObstacleBehaviour : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> initPos;
  engine::Ref<engine::SceneObject> endPos;
  std::vector<engine::Ref<engine::SceneObject>> obstacles;  // only the first two are used
  engine::Ref<engine::SceneObject> currentObstacle;
  float minDuration = 10.0f;
  float maxDuration = 20.0f;
  float duration = 0.0f;
  float lerpTime = 0.0f;

 protected:
  void BeforeFirstFrame() override;
  void Update() override;

 private:
  engine::SceneObject* PickVehicle() const;
};
