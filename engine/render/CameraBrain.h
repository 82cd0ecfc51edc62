#pragma once
// Virtual cameras and camera brains.
//
// A virtual camera says where a camera should be: at its follow target plus an
// offset, reached smoothly (each axis closes the gap with its own damping time
// on game time), looking the way the virtual camera's own object is turned, or
// at its look-at target when it has one. A camera brain, on the object of a
// real Camera, drives that camera from its active virtual camera late in each
// frame (after LateUpdate): the live virtual camera of highest priority whose
// object's layer the camera sees; among equals the one activated last.
// A newly active virtual camera places the camera at once, without easing.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Camera;

class VirtualCamera : public Component {
 public:
  Ref<SceneObject> follow;
  Ref<SceneObject> lookAt;               // empty: keep this object's own rotation
  Vec3 followOffset{0.0f, 6.0f, -5.0f};  // in world axes
  Vec3 damping{0.3f, 0.3f, 0.3f};        // seconds; 0 follows rigidly
  int priority = 10;
  float fieldOfView = 60.0f;

  SceneObject* Follow() const { return follow.Get(); }
  // Moves this object towards its target by `dt` seconds (at once when `snap`).
  void UpdateState(float dt, bool snap);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class RenderSystem;
  friend class CameraBrain;
  Vec3 Easing(float dt);

  int slot_ = -1;
  std::uint64_t activation_ = 0;
  std::uint64_t updatedFrame_ = ~0ull;
  // Each axis's share of the gap closed in a step: an exponential per axis, kept
  // while the step and the dampings stay bit for bit (a steady frame rate).
  float easedStep_ = 0.0f;
  Vec3 easedDamping_{0.0f};
  Vec3 easing_{0.0f};
  bool eased_ = false;
};

class CameraBrain : public Component {
 public:
  bool ignoreTimeScale = false;  // follow on real time (a menu camera)

  Camera* OutputCamera() const;
  VirtualCamera* ActiveVirtualCamera() const;

  // Moves the camera to its active virtual camera; the RenderSystem calls it once a frame.
  void Apply(float gameDt, float realDt, std::uint64_t frame);

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class RenderSystem;
  int slot_ = -1;
  Ref<VirtualCamera> lastActive_;
};

}  // namespace engine
