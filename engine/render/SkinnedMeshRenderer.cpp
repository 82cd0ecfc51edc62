// Skinned meshes: the current pose, baked on the CPU (rigid, one bone a vertex).
#include "engine/render/SkinnedMeshRenderer.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

namespace {
// Moving the whole character leaves its bones where they were in its space,
// give or take rounding in the inverse: that is no new pose.
bool SamePlacement(const Mat4& a, const Mat4& b) {
  for (int c = 0; c < 4; ++c) {
    for (int r = 0; r < 4; ++r) {
      if (std::fabs(a[c][r] - b[c][r]) > 1e-5f) return false;
    }
  }
  return true;
}
}  // namespace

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
    // A bone's vertices come in runs: its matrices are made once a run.
    std::size_t runBone = ~std::size_t{0};
    const SceneObject* bone = nullptr;
    Mat4 m(1.0f);
    glm::mat3 normalMatrix(1.0f);
    for (std::size_t i = 0; i < vertexCount; ++i) {
      const std::size_t b = src->boneIndices[i];
      if (b != runBone) {
        runBone = b;
        bone = b < bones.size() ? bones[b].Get() : nullptr;
        if (bone) {
          const Mat4 bind = b < src->bindPoses.size() ? src->bindPoses[b] : Mat4(1.0f);
          m = toLocal * bone->transform.LocalToWorld() * bind;
          normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
        }
      }
      if (!bone) continue;  // a missing bone leaves its vertices where the mesh has them
      out.positions[i] = Vec3(m * Vec4(src->positions[i], 1.0f));
      if (i < out.normals.size()) out.normals[i] = glm::normalize(normalMatrix * src->normals[i]);
    }
  }
  out.MarkChanged();
}

bool SkinnedMeshRenderer::PoseMoved() {
  bool moved = false;
  if (!sharedMesh || sharedMesh->Id() != posedMeshId_ || sharedMesh->Version() != posedMeshVersion_) {
    posedMeshId_ = sharedMesh ? sharedMesh->Id() : 0;
    posedMeshVersion_ = sharedMesh ? sharedMesh->Version() : 0;
    moved = true;
  }
  if (posedBones_.size() != bones.size()) {
    posedBones_.resize(bones.size());
    moved = true;
  }
  const Mat4 toLocal = GetTransform().WorldToLocal();
  for (std::size_t b = 0; b < bones.size(); ++b) {
    // A missing bone reads as the zero matrix, which no placement is.
    const SceneObject* bone = bones[b].Get();
    const Mat4 placement = bone ? toLocal * bone->transform.LocalToWorld() : Mat4(0.0f);
    if (!SamePlacement(placement, posedBones_[b])) {
      posedBones_[b] = placement;
      moved = true;
    }
  }
  return moved;
}

const Mesh& SkinnedMeshRenderer::CurrentPose() {
  const std::uint64_t frame = GetWorld().time.frameCount;
  if (poseFrame_ == frame && sharedMesh && sharedMesh->Id() == posedMeshId_) return pose_;
  poseFrame_ = frame;
  if (PoseMoved()) BakeMesh(pose_);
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
