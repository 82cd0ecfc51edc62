#pragma once
// A renderer of a mesh deformed by bones (child scene objects of a character).
//
// Each vertex follows one bone: its bind-time position is taken into the bone's
// space by the mesh's bind pose, then out by the bone's current placement.
// BakeMesh writes the current pose, in the renderer's own object space, into
// another mesh: the mesh trail takes its snapshots so. A mesh without bones,
// or a renderer without bone objects, is drawn as it stands.
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer() : Renderer(RendererKind::SkinnedMesh) {}

  std::shared_ptr<Mesh> sharedMesh;
  std::vector<Ref<SceneObject>> bones;  // index i: the bone that vertices of bone i follow

  // Writes the current pose into `out` (its arrays are reused, its version moves on).
  void BakeMesh(Mesh& out) const;
  // The current pose, in a mesh this renderer owns: baked again (and its
  // version moved on, so it is uploaded again) only when a bone moved in the
  // renderer's space, a bone went, or the shared mesh changed.
  const Mesh& CurrentPose();
  bool WorldBounds(Bounds& out) const override;

 private:
  // Compares each bone's placement in the renderer's space, and the shared
  // mesh's id and version, with those of the last bake; records the new ones.
  bool PoseMoved();

  Mesh pose_;
  std::uint64_t poseFrame_ = ~0ull;
  std::uint64_t posedMeshId_ = 0;
  std::uint32_t posedMeshVersion_ = 0;
  std::vector<Mat4> posedBones_;  // reused: checking allocates nothing once sized
};

}  // namespace engine
