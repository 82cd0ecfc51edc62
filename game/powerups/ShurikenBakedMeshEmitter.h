#pragma once
// The teleport's trail: a particle system whose particles are all drawn with a
// snapshot of a skinned mesh's pose, taken again every `coolDown` seconds of
// game time while it emits. A fresh trail takes its first snapshot in the
// first frame it emits; one switched off and on again waits a full coolDown.
// The snapshot mesh is the emitter's own and is baked over in place, so a
// snapshot costs no allocation once the first one is made.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Velloran {

class ShurikenBakedMeshEmitter : public engine::Component {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> skin;  // the mesh whose pose is captured
  float coolDown = 0.5f;                          // seconds of game time between snapshots

  void SetSkin(engine::SkinnedMeshRenderer* renderer) { skin = renderer; }
  bool Emit() const;
  void SetEmit(bool on);
  const std::shared_ptr<engine::Mesh>& Baked() const { return baked; }
  float Interval() const { return interval; }

 protected:
  void OnCreate() override;
  void LateUpdate() override;

 private:
  std::shared_ptr<engine::Mesh> baked;
  engine::Ref<engine::ParticleSystem> particle;
  engine::Ref<engine::ParticleSystemRenderer> render;
  float interval = 0.0f;
};

}  // namespace Velloran
