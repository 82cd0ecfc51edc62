// Skinned meshes: the current pose, baked on the CPU (rigid, one bone a vertex).
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/World.h"

namespace engine {

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
  const Mesh* src = sharedMesh.get();
  if (!src) {
    out.Clear();
    return;
  }
  // Plain assignments reuse the arrays' storage: baking every frame allocates nothing.
  out.positions = src->positions;
  out.normals = src->normals;
  out.colors = src->colors;
  out.uvs = src->uvs;
  out.indices = src->indices;
  out.subMeshes = src->subMeshes;
  out.boneIndices.clear();
  out.bindPoses.clear();
  const std::size_t vertexCount = src->positions.size();
  if (!bones.empty() && src->boneIndices.size() == vertexCount) {
    const Mat4 toLocal = GetTransform().WorldToLocal();
    for (std::size_t i = 0; i < vertexCount; ++i) {
      const std::size_t b = src->boneIndices[i];
      const SceneObject* bone = b < bones.size() ? bones[b].Get() : nullptr;
      if (!bone) continue;  // a missing bone leaves its vertices where the mesh has them
      const Mat4 bind = b < src->bindPoses.size() ? src->bindPoses[b] : Mat4(1.0f);
      const Mat4 m = toLocal * bone->transform.LocalToWorld() * bind;
      out.positions[i] = Vec3(m * Vec4(src->positions[i], 1.0f));
      if (i < out.normals.size()) {
        out.normals[i] = glm::normalize(glm::transpose(glm::inverse(glm::mat3(m))) * src->normals[i]);
      }
    }
  }
  out.MarkChanged();
}

const Mesh& SkinnedMeshRenderer::CurrentPose() {
  const std::uint64_t frame = GetWorld().time.frameCount;
  if (poseFrame_ != frame || posedFrom_ != sharedMesh.get()) {
    BakeMesh(pose_);
    poseFrame_ = frame;
    posedFrom_ = sharedMesh.get();
  }
  return pose_;
}

bool SkinnedMeshRenderer::WorldBounds(Bounds& out) const {
  if (!sharedMesh || sharedMesh->indices.empty()) return false;
  // The pose may reach past the bind-time box: allow half as much again.
  Bounds b = sharedMesh->GetBounds();
  const Vec3 grow = b.Size() * 0.25f + Vec3(0.1f);
  b.min -= grow;
  b.max += grow;
  out = b.Transformed(GetTransform().LocalToWorld());
  return true;
}

}  // namespace engine
