#pragma once
// Builds low-poly, flat-shaded meshes out of boxes, prisms and quads in code:
// every face gets vertices of its own so that lighting shows its facets.
//
//   auto car = MeshBuilder()
//       .Box({0, 0.4f, 0}, {1.8f, 0.5f, 0.9f}, red)
//       .Box({0, 0.8f, 0}, {1.0f, 0.35f, 0.8f}, glass)
//       .Build("Car");
//
// Shapes are placed by the current transform (SetTransform) and take the
// current bone (SetBone) for skinned meshes. NewSubMesh() starts the next
// sub-mesh, drawn with the next material of the renderer's list.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
 public:
  MeshBuilder();

  MeshBuilder& SetTransform(const Mat4& m);
  MeshBuilder& SetBone(int bone);
  MeshBuilder& NewSubMesh();

  // An axis-aligned box (before the transform) of `size` centred on `center`.
  MeshBuilder& Box(Vec3 center, Vec3 size, Color color);
  // A flat quad facing up (+y), centred on `center`, `size` across x and z.
  MeshBuilder& QuadUp(Vec3 center, Vec2 size, Color color);
  // A quad in the x-y plane facing the viewer who looks along +z (sprites, billboards).
  MeshBuilder& QuadFacingBack(Vec3 center, Vec2 size, Color color);
  // A low-poly prism standing on y: `sides` faces around, capped at both ends.
  MeshBuilder& Prism(Vec3 baseCenter, float radius, float height, int sides, Color color);
  // A pyramid (a cone of `sides` faces) standing on y.
  MeshBuilder& Pyramid(Vec3 baseCenter, float radius, float height, int sides, Color color);
  // Appends another mesh's triangles, placed by the current transform.
  MeshBuilder& Append(const Mesh& other);

  const Mesh& Peek() const { return mesh_; }
  std::shared_ptr<Mesh> Build(std::string name);

 private:
  void Face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color);  // counter-clockwise seen from outside
  void Triangle(Vec3 a, Vec3 b, Vec3 c, Color color);
  std::uint32_t Vertex(Vec3 p, Vec3 n, Color c, Vec2 uv);

  Mesh mesh_;
  Mat4 transform_{1.0f};
  int bone_ = -1;
};

}  // namespace engine
