#pragma once
// What draws a scene object: the renderer base, mesh holders and mesh renderers.
//
// A renderer holds a material list (entry i draws sub-mesh i; sub-meshes past
// the list's end use its last entry) and two shadow switches. While its
// object is active and it is switched on, it is known to the world's
// RenderSystem, which tests it against the cameras each frame: the first frame
// a camera sees it after a time unseen, every component of its scene object
// gets OnBecameVisible.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/PlacedSphere.h"

namespace engine {

class RenderSystem;
class RenderGroup;

enum class RendererKind { Mesh, SkinnedMesh, Sprite, Particles };

class Renderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;
  bool receiveShadows = true;
  int sortingOrder = 0;  // sprites and particles: higher draws later
  // Never hidden: what a camera sees through (Camera::seeThroughMask) is drawn
  // see-through while it stands between the camera and this.
  bool keptInSight = false;

  // The first material, or null.
  Material* GetMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }
  // Puts `material` in the first entry of the list (making the list if empty).
  void SetMaterial(std::shared_ptr<Material> material);
  // The material that draws sub-mesh `index`, or null when the list is empty.
  Material* MaterialFor(int index) const;

  RendererKind Kind() const { return kind_; }
  // Seen by some camera in the last visibility test.
  bool IsVisible() const { return visible_; }
  // The world-space box of what it draws; false when it draws nothing now.
  virtual bool WorldBounds(Bounds& out) const = 0;

 protected:
  explicit Renderer(RendererKind kind) : kind_(kind) {}
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class RenderSystem;
  RendererKind kind_;
  bool visible_ = false;
  int slot_ = -1;  // index in the RenderSystem's list
  // Tested on its own (index in the list of those) or with a group (index among its members).
  RenderGroup* group_ = nullptr;
  int testSlot_ = -1;
  const RenderGroup* joinedBefore_ = nullptr;  // the group whose room counts it already
  bool addedBefore_ = false;                   // the render system's room counts it already
};

// Holds the mesh that its object's MeshRenderer draws.
class MeshHolder : public Component {
 public:
  MeshHolder() = default;
  explicit MeshHolder(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}
  std::shared_ptr<Mesh> mesh;
};

// Draws the mesh of the MeshHolder on the same scene object.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer(RendererKind::Mesh) {}
  explicit MeshRenderer(std::shared_ptr<Material> material) : Renderer(RendererKind::Mesh) {
    materials.push_back(std::move(material));
  }
  // The mesh to draw, or null (no holder or an empty one).
  const Mesh* GetMesh() const {
    MeshHolder* holder = holder_.Get();
    if (!holder) holder = FindHolder();
    return holder ? holder->mesh.get() : nullptr;
  }
  bool WorldBounds(Bounds& out) const override;

 private:
  friend class RenderSystem;
  MeshHolder* FindHolder() const;

  mutable Ref<MeshHolder> holder_;
  // Round the mesh's box where the object places it: kept by the visibility
  // test from frame to frame while the box and the placement stay.
  mutable PlacedSphere sphere_;
};

}  // namespace engine
