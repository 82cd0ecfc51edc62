// Meshes: ids, versions and bounds.
#include "engine/render/Mesh.h"

#include <atomic>

namespace engine {
namespace {
// Gives meshes their identity and keeps bounds and version in step with the arrays. Each
// constructor draws a fresh id from one atomic counter, so meshes made on several threads still
// get different ids. Edits to the public arrays go unnoticed until MarkChanged runs; Clear calls
// it itself.
std::uint64_t NewMeshId() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}
}  // namespace

Bounds Bounds::Transformed(const Mat4& m) const {
  // Centre and extents: the box's world extents are the absolute matrix times its own.
  const Vec3 c = Vec3(m * Vec4(Center(), 1.0f));
  const Vec3 e = Size() * 0.5f;
  Vec3 we{0.0f};
  for (int axis = 0; axis < 3; ++axis) {
    // Absolute values keep negative axes from shrinking the box: half extents (1, 2, 3) turned 90
    // degrees about y become (3, 2, 1).
    we += glm::abs(Vec3(m[axis])) * e[axis];
  }
  return {c - we, c + we};
}

Mesh::Mesh() : id_(NewMeshId()) {}
Mesh::Mesh(std::string meshName) : name(std::move(meshName)), id_(NewMeshId()) {}

Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      colors(other.colors),
      uvs(other.uvs),
      boneIndices(other.boneIndices),
      bindPoses(other.bindPoses),
      indices(other.indices),
      subMeshes(other.subMeshes),
      id_(NewMeshId()),
      bounds_(other.bounds_) {}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  name = other.name;
  positions = other.positions;
  normals = other.normals;
  colors = other.colors;
  uvs = other.uvs;
  boneIndices = other.boneIndices;
  bindPoses = other.bindPoses;
  indices = other.indices;
  subMeshes = other.subMeshes;
  bounds_ = other.bounds_;
  // The id stays the same here, so only the version can tell that the content was replaced.
  ++version_;
  return *this;
}

void Mesh::MarkChanged() {
  ++version_;
  if (positions.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex, since a zero box would pull the origin into the bounds.
  bounds_ = {positions.front(), positions.front()};
  for (const Vec3& p : positions) bounds_.Encapsulate(p);
}

void Mesh::Clear() {
  positions.clear();
  normals.clear();
  colors.clear();
  uvs.clear();
  boneIndices.clear();
  bindPoses.clear();
  indices.clear();
  subMeshes.clear();
  MarkChanged();
}

SubMesh Mesh::GetSubMesh(int index) const {
  if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
  if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
  return subMeshes[static_cast<std::size_t>(index)];
}

}  // namespace engine
