// Renderers, mesh renderers, sprite renderers and the sun: registration and bounds.
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  if (materials.empty()) {
    materials.push_back(std::move(material));
  } else {
    // Only entry 0 changes; materials for later sub-meshes stay.
    materials.front() = std::move(material);
  }
}

Material* Renderer::MaterialFor(int index) const {
  if (materials.empty()) return nullptr;
  // Clamped at both ends: with two materials, index 5 gives entry 1 and -3 gives entry 0. The
  // empty check above keeps size() - 1 from wrapping.
  const auto i = std::min(static_cast<std::size_t>(index < 0 ? 0 : index), materials.size() - 1);
  return materials[i].get();
}

void Renderer::OnActivate() { RenderSystem::Of(GetWorld()).Add(*this); }
void Renderer::OnDeactivate() {
  if (auto* s = GetWorld().FindSubsystem<RenderSystem>()) s->Remove(*this);
}

MeshHolder* MeshRenderer::FindHolder() const {
  MeshHolder* holder = Object().GetComponent<MeshHolder>();
  // Kept so that GetMesh() skips the component search next time. While none is found, each
  // GetMesh() call searches again, so a holder added later is picked up.
  holder_ = holder;
  return holder;
}

bool MeshRenderer::WorldBounds(Bounds& out) const {
  const Mesh* mesh = GetMesh();
  if (!mesh || mesh->indices.empty()) return false;
  out = mesh->GetBounds().Transformed(GetTransform().LocalToWorld());
  return true;
}

void SpriteRenderer::LocalQuad(Vec2& min, Vec2& max) const {
  const Vec2 size = sprite ? sprite->WorldSize() : Vec2(0.0f);
  const Vec2 pivot = sprite ? sprite->pivot : Vec2(0.5f);
  // The pivot lands on the local origin: size (2, 1) with pivot (0.5, 0) spans (-1, 0) to (1, 1).
  min = -pivot * size;
  max = min + size;
}

bool SpriteRenderer::WorldBounds(Bounds& out) const {
  if (!sprite) return false;
  Vec2 min, max;
  LocalQuad(min, max);
  const Bounds local{Vec3(min, 0.0f), Vec3(max, 0.0f)};
  if (billboard) {  // any turn: a sphere around the pivot
    // The farthest corner from the pivot, times the length of the whole scale vector, which is at
    // least its largest axis. For the quad (-1, 0) to (1, 1) at scale 1 that is 1.41 * 1.73, about
    // 2.45: roomy, but never too small.
    const float r = glm::length(glm::max(glm::abs(min), glm::abs(max))) * glm::length(GetTransform().LossyScale());
    const Vec3 c = GetTransform().Position();
    out = {c - Vec3(r), c + Vec3(r)};
  } else {
    out = local.Transformed(GetTransform().LocalToWorld());
  }
  return true;
}

Vec3 DirectionalLight::Direction() const { return GetTransform().Forward(); }
Vec3 DirectionalLight::DefaultDirection() { return glm::normalize(Vec3(0.35f, -1.0f, 0.55f)); }
// Sun() returns the front of the lights list, so a second light takes over only once the first has
// left.
void DirectionalLight::OnActivate() { RenderSystem::Of(GetWorld()).Add(*this); }
void DirectionalLight::OnDeactivate() {
  if (auto* s = GetWorld().FindSubsystem<RenderSystem>()) s->Remove(*this);
}

}  // namespace engine
