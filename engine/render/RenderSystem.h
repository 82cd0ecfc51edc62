#pragma once
// The world's rendering bookkeeping, usable headless.
//
// Every active camera, renderer, light, particle system, virtual camera, brain
// and post-processing volume registers here while it is active and switched
// on. Late in each frame (step 7) the brains place their cameras and the
// particle systems advance; at step 8 every renderer is tested against the
// cameras, and those seen for the first time since they were last unseen
// report OnBecameVisible to the components of their scene object. Renderers
// under a RenderGroup are tested by the group's box, all at once. A drawing
// module reads the lists (in the order things registered, cameras by depth).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Subsystem.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcess.h"

namespace engine {

class World;
class Camera;
class Renderer;
class DirectionalLight;
class ParticleSystem;
class VirtualCamera;
class CameraBrain;
class PostProcessVolume;
class RenderGroup;
class MeshRenderer;
class PlacedSphere;

class RenderSystem : public Subsystem {
 public:
  explicit RenderSystem(World& world) : world_(world) {}
  // The world's render system, made on first use.
  static RenderSystem& Of(World& world);

  int Order() const override { return 90; }  // after animation, before UI layout
  void LateFrame() override;
  void Visibility() override;

  // Cameras in drawing order: by depth, then by the order they became active.
  std::span<Camera* const> Cameras();
  std::span<Renderer* const> Renderers() const { return renderers_; }
  std::span<ParticleSystem* const> ParticleSystems() const { return particles_; }
  std::span<VirtualCamera* const> VirtualCameras() const { return virtualCameras_; }
  std::span<CameraBrain* const> Brains() const { return brains_; }
  std::span<PostProcessVolume* const> Volumes() const { return volumes_; }
  // What the screen shows where no camera draws (between split views, or
  // where a view was closed before another widens over its place).
  Color uncoveredColor = Color::Black();

  // The first active light, or null.
  DirectionalLight* Sun() const { return lights_.empty() ? nullptr : lights_.front(); }

  // The vignette and other effects of the volumes that `camera` sees.
  CameraEffects EffectsFor(const Camera& camera) const;

  // Registration, called by the components themselves.
  void Add(Camera& c);
  void Remove(Camera& c);
  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Add(RenderGroup& g);
  void Remove(RenderGroup& g);
  void Add(DirectionalLight& l);
  void Remove(DirectionalLight& l);
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);
  void Add(VirtualCamera& v);
  void Remove(VirtualCamera& v);
  void Add(CameraBrain& b);
  void Remove(CameraBrain& b);
  void Add(PostProcessVolume& v);
  void Remove(PostProcessVolume& v);
  std::uint64_t NextActivation() { return ++activations_; }

 private:
  // The frame's spheres, four to a block: first the renderers tested alone, then the groups.
  struct SphereBlock {
    Frustum::Lanes x, y, z, radius;
    Frustum::LaneMask layers;  // the layers a camera must see to see it; none: it is not seen
    Frustum::LaneMask seen;
  };

  static const PlacedSphere* MeshSphere(const MeshRenderer& r);
  static bool BoundingSphere(const Renderer& r, Vec3& center, float& radius);
  void PrepareViews();
  void PutSphere(std::size_t index, Vec3 center, float radius, std::uint32_t layers);
  void TestSpheres();
  bool SeenAt(std::size_t index) const { return spheres_[index / 4].seen[index % 4] != 0; }
  void Mark(Renderer& r, bool seen);
  static RenderGroup* GroupAbove(const Renderer& r);
  void TestAlone(Renderer& r);
  template <class T>
  static void AddTo(std::vector<T*>& list, T& item);
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T& item);

  World& world_;
  std::vector<Camera*> cameras_;
  bool camerasSorted_ = true;
  std::vector<Renderer*> renderers_;
  std::vector<Renderer*> tested_;  // the renderers tested one by one: those in no group
  std::size_t everAdded_ = 0;      // distinct renderers that have registered: the room kept in the lists
  std::vector<RenderGroup*> groups_;
  std::vector<DirectionalLight*> lights_;
  std::vector<ParticleSystem*> particles_;
  std::vector<VirtualCamera*> virtualCameras_;
  std::vector<CameraBrain*> brains_;
  std::vector<PostProcessVolume*> volumes_;
  std::vector<Handle> becameVisible_;  // reused each frame
  std::vector<Frustum> frustums_;      // reused: one per camera this frame
  std::vector<std::uint32_t> masks_;
  std::uint32_t anyMask_ = 0;         // the layers some camera sees this frame
  std::vector<SphereBlock> spheres_;  // reused
  mutable std::vector<PostProcessVolume*> byPriority_;
  std::uint64_t activations_ = 0;
};

}  // namespace engine
