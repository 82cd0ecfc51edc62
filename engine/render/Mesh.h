#pragma once
// Meshes: triangle lists with per-vertex normals and colours, made in code.
//
// Low-poly, flat-shaded looks come from meshes whose faces do not share
// vertices (MeshBuilder makes them so). A mesh may be split into sub-meshes,
// one per entry of its renderer's material list. Vertices may name one bone
// each (rigid skinning, enough for chunky characters built from blocks).
//
// Every mesh has a process-wide unique id and a version that moves on each
// change, so that a drawing module can keep a copy on the GPU and know when
// it is stale. Meshes are shared by std::shared_ptr: content, mesh holders and
// particle renderers hold them; the last holder frees it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box.
struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};

  Vec3 Center() const { return (min + max) * 0.5f; }
  Vec3 Size() const { return max - min; }
  void Encapsulate(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  // The world box of this box placed by `m`.
  Bounds Transformed(const Mat4& m) const;
};

struct SubMesh {
  std::uint32_t indexStart = 0;
  std::uint32_t indexCount = 0;
};

class Mesh {
 public:
  Mesh();
  explicit Mesh(std::string meshName);
  Mesh(const Mesh& other);  // a copy is a new mesh, with an id of its own
  Mesh& operator=(const Mesh& other);

  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;              // one per vertex
  std::vector<Color> colors;              // one per vertex, or empty for white
  std::vector<Vec2> uvs;                  // one per vertex, or empty
  std::vector<std::uint8_t> boneIndices;  // one per vertex, or empty (no skinning)
  std::vector<Mat4> bindPoses;            // per bone: mesh space to the bone's space at bind time
  std::vector<std::uint32_t> indices;     // triangles
  std::vector<SubMesh> subMeshes;         // empty: one sub-mesh of all indices

  // Call after editing the arrays: recomputes the bounds and moves the version on.
  void MarkChanged();
  void Clear();

  int VertexCount() const { return static_cast<int>(positions.size()); }
  int SubMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh GetSubMesh(int index) const;
  const Bounds& GetBounds() const { return bounds_; }
  std::uint64_t Id() const { return id_; }
  std::uint32_t Version() const { return version_; }

 private:
  std::uint64_t id_;
  std::uint32_t version_ = 1;
  Bounds bounds_;
};

}  // namespace engine
