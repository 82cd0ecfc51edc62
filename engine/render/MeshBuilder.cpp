// Low-poly shapes, each face with vertices of its own.
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Assembles one mesh from simple shapes, which break down into Face and Triangle calls and end in
// Vertex, where the current transform and bone are applied; Append writes the arrays directly. New
// indices belong to the last sub-mesh, whose count grows with them, so the constructor opens one
// before the first shape. Transform, bone and sub-mesh are running state: set them before the
// shapes they should affect. Build copies the result out and leaves the builder's own mesh as it
// was.
MeshBuilder::MeshBuilder() { mesh_.subMeshes.push_back({0, 0}); }

// Replaces the earlier transform rather than combining with it; vertices already added stay where
// they are.
MeshBuilder& MeshBuilder::SetTransform(const Mat4& m) {
  transform_ = m;
  return *this;
}

// A negative bone means none; others must lie within 0 to 255, as Vertex stores them in one byte.
MeshBuilder& MeshBuilder::SetBone(int bone) {
  bone_ = bone;
  return *this;
}

MeshBuilder& MeshBuilder::NewSubMesh() {
  // Starting where the indices end now makes the ranges follow one another without gaps: after a
  // single box, start is 36.
  const auto start = static_cast<std::uint32_t>(mesh_.indices.size());
  mesh_.subMeshes.push_back({start, 0});
  return *this;
}

std::uint32_t MeshBuilder::Vertex(Vec3 p, Vec3 n, Color c, Vec2 uv) {
  const auto index = static_cast<std::uint32_t>(mesh_.positions.size());
  mesh_.positions.push_back(Vec3(transform_ * Vec4(p, 1.0f)));
  // The inverse transpose keeps normals perpendicular to their faces under uneven scale. It needs
  // an invertible transform, so no axis may be scaled to zero.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform_)));
  mesh_.normals.push_back(glm::normalize(normalMatrix * n));
  mesh_.colors.push_back(c);
  mesh_.uvs.push_back(uv);
  if (bone_ >= 0) {
    // Vertices added earlier without a bone get 0 here, so that this bone lands at its own
    // vertex's index: after 4 such vertices the list is padded to 4 zeros and the bone becomes
    // entry 4.
    mesh_.boneIndices.resize(mesh_.positions.size() - 1, 0);
    mesh_.boneIndices.push_back(static_cast<std::uint8_t>(bone_));
  }
  return index;
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Color color) {
  const Vec3 n = -glm::normalize(glm::cross(b - a, c - a));  // see Face
  mesh_.indices.push_back(Vertex(a, n, color, {0, 0}));
  mesh_.indices.push_back(Vertex(b, n, color, {1, 0}));
  mesh_.indices.push_back(Vertex(c, n, color, {1, 1}));
  mesh_.subMeshes.back().indexCount += 3;
}

// a, b, c, d run counter-clockwise seen from outside; in the world's
// left-handed axes that makes cross(b - a, c - a) point inwards, hence the minus.
void MeshBuilder::Face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color) {
  const Vec3 n = -glm::normalize(glm::cross(b - a, c - a));
  const std::uint32_t i0 = Vertex(a, n, color, {0, 0});
  const std::uint32_t i1 = Vertex(b, n, color, {1, 0});
  const std::uint32_t i2 = Vertex(c, n, color, {1, 1});
  const std::uint32_t i3 = Vertex(d, n, color, {0, 1});
  // Both triangles share the diagonal a to c and the same four vertices, so a face costs 4
  // vertices and 6 indices.
  for (std::uint32_t i : {i0, i1, i2, i0, i2, i3}) mesh_.indices.push_back(i);
  mesh_.subMeshes.back().indexCount += 6;
}

MeshBuilder& MeshBuilder::Box(Vec3 center, Vec3 size, Color color) {
  const Vec3 h = size * 0.5f;
  auto corner = [&](float x, float y, float z) { return center + Vec3(x * h.x, y * h.y, z * h.z); };
  // Each face: seen from outside, counter-clockwise (left-handed: right = cross(up, view direction)).
  Face(corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1), color);  // back (-z)
  Face(corner(1, -1, 1), corner(-1, -1, 1), corner(-1, 1, 1), corner(1, 1, 1), color);      // front (+z)
  Face(corner(1, -1, -1), corner(1, -1, 1), corner(1, 1, 1), corner(1, 1, -1), color);      // right (+x)
  Face(corner(-1, -1, 1), corner(-1, -1, -1), corner(-1, 1, -1), corner(-1, 1, 1), color);  // left (-x)
  Face(corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1), color);      // top (+y)
  Face(corner(1, -1, -1), corner(-1, -1, -1), corner(-1, -1, 1), corner(1, -1, 1), color);  // bottom (-y)
  return *this;
}

MeshBuilder& MeshBuilder::QuadUp(Vec3 center, Vec2 size, Color color) {
  const float hx = size.x * 0.5f, hz = size.y * 0.5f;
  // For a size of 2 by 2, cross(b - a, c - a) is (2, 0, 0) x (2, 0, 2) = (0, -4, 0), which Face
  // negates into the normal +y. Reordering the corners would turn the quad over.
  Face(center + Vec3(-hx, 0, -hz), center + Vec3(hx, 0, -hz), center + Vec3(hx, 0, hz), center + Vec3(-hx, 0, hz),
       color);
  return *this;
}

MeshBuilder& MeshBuilder::QuadFacingBack(Vec3 center, Vec2 size, Color color) {
  const float hx = size.x * 0.5f, hy = size.y * 0.5f;
  Face(center + Vec3(-hx, -hy, 0), center + Vec3(hx, -hy, 0), center + Vec3(hx, hy, 0), center + Vec3(-hx, hy, 0),
       color);
  return *this;
}

MeshBuilder& MeshBuilder::Prism(Vec3 baseCenter, float radius, float height, int sides, Color color) {
  sides = std::max(sides, 3);
  auto ring = [&](int i, float y) {
    // With 4 sides, i = 0 lies on +z and i = 1 on +x. The loop also asks for i = sides, which
    // comes round to the first point, within rounding, and closes the shape.
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return baseCenter + Vec3(std::sin(a) * radius, y, std::cos(a) * radius);
  };
  const Vec3 top = baseCenter + Vec3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    // Going round with growing angle turns from +z towards +x: clockwise seen from above.
    Face(ring(i + 1, 0), ring(i, 0), ring(i, height), ring(i + 1, height), color);
    Triangle(top, ring(i + 1, height), ring(i, height), color);
    Triangle(baseCenter, ring(i, 0), ring(i + 1, 0), color);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Pyramid(Vec3 baseCenter, float radius, float height, int sides, Color color) {
  sides = std::max(sides, 3);
  auto ring = [&](int i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return baseCenter + Vec3(std::sin(a) * radius, 0, std::cos(a) * radius);
  };
  const Vec3 apex = baseCenter + Vec3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    Triangle(apex, ring(i + 1), ring(i), color);
    Triangle(baseCenter, ring(i), ring(i + 1), color);
  }
  return *this;
}

MeshBuilder& MeshBuilder::Append(const Mesh& other) {
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform_)));
  // Taken before any vertex is added, as the other mesh's indices count from its own first vertex:
  // with 24 vertices here already, its index 2 becomes 26.
  const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
  for (int i = 0; i < other.VertexCount(); ++i) {
    const auto k = static_cast<std::size_t>(i);
    mesh_.positions.push_back(Vec3(transform_ * Vec4(other.positions[k], 1.0f)));
    mesh_.normals.push_back(k < other.normals.size() ? glm::normalize(normalMatrix * other.normals[k]) : Vec3(0, 1, 0));
    mesh_.colors.push_back(k < other.colors.size() ? other.colors[k] : Color::White());
    mesh_.uvs.push_back(k < other.uvs.size() ? other.uvs[k] : Vec2(0));
  }
  if (bone_ >= 0) mesh_.boneIndices.resize(mesh_.positions.size(), static_cast<std::uint8_t>(bone_));
  for (std::uint32_t index : other.indices) mesh_.indices.push_back(base + index);
  // All appended triangles join the current sub-mesh; the other mesh's own sub-meshes and bones
  // are not carried over.
  mesh_.subMeshes.back().indexCount += static_cast<std::uint32_t>(other.indices.size());
  return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
  auto mesh = std::make_shared<Mesh>(mesh_);
  mesh->name = std::move(name);
  // Vertices added after the last one with a bone have no entry yet; they get bone 0, which keeps
  // one entry per vertex.
  if (!mesh->boneIndices.empty()) mesh->boneIndices.resize(mesh->positions.size(), 0);
  if (mesh->subMeshes.size() == 1) mesh->subMeshes.clear();  // one sub-mesh: all indices
  // The shape methods never update the bounds, so without this call the copy would keep an empty
  // box at the origin.
  mesh->MarkChanged();
  return mesh;
}

}  // namespace engine
