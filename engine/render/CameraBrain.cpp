// Virtual cameras and the brains that drive real cameras from them.
#include "engine/render/CameraBrain.h"

#include <cmath>
#include <cstring>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void VirtualCamera::UpdateState(float dt, bool snap) {
  Transform& t = GetTransform();
  Vec3 position = t.Position();
  if (const SceneObject* target = follow.Get()) {
    // The offset is added along the world's axes and does not turn with the target.
    const Vec3 desired = target->transform.Position() + followOffset;
    const Vec3 easing = snap ? Vec3(1.0f) : Easing(dt);
    for (int axis = 0; axis < 3; ++axis) position[axis] += (desired[axis] - position[axis]) * easing[axis];
    t.SetPosition(position);
  }
  if (const SceneObject* look = lookAt.Get()) {
    // Uses the position just eased, so the aim fits where the camera now stands.
    const Vec3 towards = look->transform.Position() - position;
    // A camera standing on its target has no direction to look in and keeps its rotation.
    if (glm::length(towards) > 1e-5f) t.SetRotation(LookRotation(towards));
  }
}

Vec3 VirtualCamera::Easing(float dt) {
  // Steps and dampings often repeat, so the exponentials are worked out again only when their bits
  // differ.
  if (eased_ && std::memcmp(&dt, &easedStep_, sizeof dt) == 0 &&
      std::memcmp(&damping, &easedDamping_, sizeof damping) == 0) {
    return easing_;
  }
  eased_ = true;
  easedStep_ = dt;
  easedDamping_ = damping;
  // Damping is the time in seconds to cover about 63% of the gap. Two steps of 0.25 leave the same
  // remainder as one of 0.5; zero or less jumps at once.
  for (int axis = 0; axis < 3; ++axis) {
    // Exponential easing: the same path whatever the frame rate.
    easing_[axis] = damping[axis] <= 0.0f ? 1.0f : 1.0f - std::exp(-dt / damping[axis]);
  }
  return easing_;
}

void VirtualCamera::OnActivate() {
  RenderSystem& s = RenderSystem::Of(GetWorld());
  activation_ = s.NextActivation();
  s.Add(*this);
}

void VirtualCamera::OnDeactivate() {
  if (auto* s = GetWorld().FindSubsystem<RenderSystem>()) s->Remove(*this);
}

Camera* CameraBrain::OutputCamera() const { return Object().GetComponent<Camera>(); }

VirtualCamera* CameraBrain::ActiveVirtualCamera() const {
  const auto* s = GetWorld().FindSubsystem<RenderSystem>();
  if (!s) return nullptr;
  const Camera* camera = OutputCamera();
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : s->VirtualCameras()) {
    // Without an output camera no layer filter applies.
    if (camera && !camera->Sees(v->Object().layer)) continue;
    // On equal priority the virtual camera activated last wins.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activation_ > best->activation_)) {
      best = v;
    }
  }
  return best;
}

void CameraBrain::Apply(float gameDt, float realDt, std::uint64_t frame) {
  Camera* camera = OutputCamera();
  VirtualCamera* v = ActiveVirtualCamera();
  if (!camera || !v) {
    // Forgetting the last camera makes the next one found snap into place instead of easing from
    // an old position.
    lastActive_.Reset();
    return;
  }
  const bool snap = lastActive_.Get() != v;
  // The first brain to run in a frame therefore decides the time step and the snap for both; the
  // second only copies the result.
  if (v->updatedFrame_ != frame) {  // two brains may watch one virtual camera
    v->UpdateState(ignoreTimeScale ? realDt : gameDt, snap);
    v->updatedFrame_ = frame;
  }
  const Transform& from = v->GetTransform();
  camera->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
  camera->fieldOfView = v->fieldOfView;
  lastActive_ = v;
}

void CameraBrain::OnActivate() { RenderSystem::Of(GetWorld()).Add(*this); }
void CameraBrain::OnDeactivate() {
  if (auto* s = GetWorld().FindSubsystem<RenderSystem>()) s->Remove(*this);
}

}  // namespace engine
