// The render system: registration, the late stage (brains, particles),
// visibility, and the post-processing each camera sees.
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderGroup.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem& RenderSystem::Of(World& world) { return world.GetSubsystem<RenderSystem>(); }

// Lists keep each member's index in the member itself: adding and removing
// cost O(1); a removal moves the last member into the freed place.
template <class T>
void RenderSystem::AddTo(std::vector<T*>& list, T& item) {
  if (item.slot_ >= 0) return;
  item.slot_ = static_cast<int>(list.size());
  list.push_back(&item);
}

template <class T>
void RenderSystem::RemoveFrom(std::vector<T*>& list, T& item) {
  const int slot = item.slot_;
  if (slot < 0) return;
  T* last = list.back();
  list[static_cast<std::size_t>(slot)] = last;
  last->slot_ = slot;
  list.pop_back();
  item.slot_ = -1;
}

void RenderSystem::Add(Camera& c) {
  AddTo(cameras_, c);
  camerasSorted_ = false;
}
void RenderSystem::Remove(Camera& c) {
  RemoveFrom(cameras_, c);
  camerasSorted_ = false;
}
RenderGroup* RenderSystem::GroupAbove(const Renderer& r) {
  for (const Transform* t = &r.GetTransform(); t; t = t->Parent()) {
    RenderGroup* g = t->Object().GetComponent<RenderGroup>();
    if (g && g->slot_ >= 0) return g;
  }
  return nullptr;
}

void RenderSystem::TestAlone(Renderer& r) {
  r.group_ = nullptr;
  r.testSlot_ = static_cast<int>(tested_.size());
  tested_.push_back(&r);
}

void RenderSystem::Add(Renderer& r) {
  if (r.slot_ >= 0) return;
  // The lists (and the spheres tested) keep room for every renderer that has ever
  // registered, so play never grows them: as a group's below, for the same reason.
  if (!r.addedBefore_) {
    r.addedBefore_ = true;
    if (++everAdded_ > renderers_.capacity()) {
      renderers_.reserve(2 * everAdded_);
      tested_.reserve(2 * everAdded_);
      spheres_.reserve((2 * everAdded_ + groups_.size() + 3) / 4);
    }
  }
  AddTo(renderers_, r);
  if (RenderGroup* g = GroupAbove(r)) {
    // A pool's copies join their group one by one as they are made, at start-up,
    // and leave at once; during play many are out together. The list keeps room
    // for every renderer that has ever joined, so play never grows it.
    if (r.joinedBefore_ != g) {
      r.joinedBefore_ = g;
      if (++g->everJoined_ > g->members_.capacity()) g->members_.reserve(2 * g->everJoined_);
    }
    r.group_ = g;
    r.testSlot_ = static_cast<int>(g->members_.size());
    g->members_.push_back(&r);
    g->layers_ |= 1u << (r.Object().layer & 31);
    g->joined_ = true;
  } else {
    TestAlone(r);
  }
}

void RenderSystem::Remove(Renderer& r) {
  if (r.slot_ < 0) return;
  RemoveFrom(renderers_, r);
  std::vector<Renderer*>& list = r.group_ ? r.group_->members_ : tested_;
  Renderer* last = list.back();
  list[static_cast<std::size_t>(r.testSlot_)] = last;
  last->testSlot_ = r.testSlot_;
  list.pop_back();
  r.group_ = nullptr;
  r.testSlot_ = -1;
  r.visible_ = false;  // unseen while away: seen again on return, it reports again
}

void RenderSystem::Add(RenderGroup& g) { AddTo(groups_, g); }
void RenderSystem::Remove(RenderGroup& g) {
  RemoveFrom(groups_, g);
  for (Renderer* r : g.members_) TestAlone(*r);
  g.members_.clear();
}
void RenderSystem::Add(DirectionalLight& l) {
  if (std::find(lights_.begin(), lights_.end(), &l) == lights_.end()) lights_.push_back(&l);
}
void RenderSystem::Remove(DirectionalLight& l) { std::erase(lights_, &l); }
void RenderSystem::Add(ParticleSystem& p) { AddTo(particles_, p); }
void RenderSystem::Remove(ParticleSystem& p) { RemoveFrom(particles_, p); }
void RenderSystem::Add(VirtualCamera& v) { AddTo(virtualCameras_, v); }
void RenderSystem::Remove(VirtualCamera& v) { RemoveFrom(virtualCameras_, v); }
void RenderSystem::Add(CameraBrain& b) { AddTo(brains_, b); }
void RenderSystem::Remove(CameraBrain& b) { RemoveFrom(brains_, b); }
void RenderSystem::Add(PostProcessVolume& v) {
  AddTo(volumes_, v);
  byPriority_.reserve(volumes_.capacity());  // EffectsFor's copy never grows in a frame
}
void RenderSystem::Remove(PostProcessVolume& v) { RemoveFrom(volumes_, v); }

std::span<Camera* const> RenderSystem::Cameras() {
  if (!camerasSorted_) {
    std::sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
      return a->depth != b->depth ? a->depth < b->depth : a->activation_ < b->activation_;
    });
    for (std::size_t i = 0; i < cameras_.size(); ++i) cameras_[i]->slot_ = static_cast<int>(i);
    camerasSorted_ = true;
  }
  return cameras_;
}

void RenderSystem::LateFrame() {
  const TimeState& t = world_.time;
  // Brains only move transforms: nothing joins or leaves the lists meanwhile.
  for (CameraBrain* brain : brains_) brain->Apply(t.deltaTime, t.unscaledDeltaTime, t.frameCount);
  for (ParticleSystem* p : particles_) p->Simulate(p->unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

// The kept sphere round what a mesh renderer (the many) draws, placed again if
// its mesh or its placement changed; null when it draws nothing.
inline const PlacedSphere* RenderSystem::MeshSphere(const MeshRenderer& r) {
  const Mesh* mesh = r.GetMesh();
  if (!mesh || mesh->indices.empty()) return nullptr;
  r.sphere_.Place(r.Object().transform.LocalToWorld(), mesh->GetBounds());
  return &r.sphere_;
}

// A sphere around what any other renderer draws: round its world box.
bool RenderSystem::BoundingSphere(const Renderer& r, Vec3& center, float& radius) {
  Bounds box;
  if (!r.WorldBounds(box)) return false;
  center = box.Center();
  radius = glm::length(box.Size()) * 0.5f;
  return true;
}

namespace {
bool Any(Frustum::LaneMask m) {
  std::uint64_t halves[2];
  std::memcpy(halves, &m, sizeof halves);
  return (halves[0] | halves[1]) != 0;
}
}  // namespace

inline void RenderSystem::Mark(Renderer& r, bool seen) {
  if (seen && !r.visible_) becameVisible_.push_back(r.Object().GetHandle());
  r.visible_ = seen;
}

// Each camera's frustum, once a frame: cameras move every frame.
void RenderSystem::PrepareViews() {
  camerasSorted_ = false;  // depths may have changed since the last frame
  const int w = world_.screen.width, h = world_.screen.height;
  masks_.clear();
  anyMask_ = 0;
  std::size_t views = 0;
  for (const Camera* c : Cameras()) {
    const Rect pixels = c->PixelRect(w, h);
    if (pixels.width <= 0 || pixels.height <= 0) continue;
    if (frustums_.size() == views) frustums_.emplace_back();  // kept for the next frames, fitted in place
    frustums_[views++].Fit(c->ViewProjection(w, h));
    masks_.push_back(c->cullingMask);
    anyMask_ |= c->cullingMask;
  }
  frustums_.resize(views);
}

void RenderSystem::PutSphere(std::size_t index, Vec3 center, float radius, std::uint32_t layers) {
  SphereBlock& b = spheres_[index / 4];
  const std::size_t lane = index % 4;
  b.x[lane] = center.x;
  b.y[lane] = center.y;
  b.z[lane] = center.z;
  b.radius[lane] = radius;
  b.layers[lane] = static_cast<std::int32_t>(layers);
}

// Every sphere against every camera, four spheres at a time: seen by a camera
// that sees one of its layers and whose frustum it reaches into. A block that
// every camera so far has settled (seen, or a layer no camera sees) is not tested again.
void RenderSystem::TestSpheres() {
  for (SphereBlock& b : spheres_) b.seen = Frustum::LaneMask{0, 0, 0, 0};
  for (std::size_t f = 0; f < frustums_.size(); ++f) {
    const Frustum& frustum = frustums_[f];
    const auto mask = static_cast<std::int32_t>(masks_[f]);
    for (SphereBlock& b : spheres_) {
      const Frustum::LaneMask sees = (b.layers & mask) != 0;
      if (!Any(sees & ~b.seen)) continue;
      b.seen |= sees & frustum.IntersectsSpheres(b.x, b.y, b.z, b.radius);
    }
  }
}

void RenderSystem::Visibility() {
  PrepareViews();
  const std::size_t count = tested_.size() + groups_.size();
  const std::size_t blocks = (count + 3) / 4;
  if (blocks > spheres_.capacity()) spheres_.reserve(2 * blocks);  // play rarely grows it
  spheres_.resize(blocks);
  if (blocks > 0) spheres_.back().layers = Frustum::LaneMask{0, 0, 0, 0};  // lanes past the end
  std::size_t index = 0;
  for (Renderer* r : tested_) {
    // A layer no camera sees needs no bounds.
    const std::uint32_t layer = 1u << (r->Object().layer & 31);
    if (!(layer & anyMask_)) {
      PutSphere(index++, Vec3(0.0f), 0.0f, 0);
    } else if (r->Kind() == RendererKind::Mesh) {
      const PlacedSphere* s = MeshSphere(static_cast<const MeshRenderer&>(*r));
      PutSphere(index++, s ? s->center : Vec3(0.0f), s ? s->radius : 0.0f, s ? layer : 0);
    } else {
      Vec3 center{0.0f};
      float radius = 0.0f;
      const bool draws = BoundingSphere(*r, center, radius);
      PutSphere(index++, center, radius, draws ? layer : 0);
    }
  }
  for (RenderGroup* g : groups_) {
    g->sphere_.Place(g->Object().transform.LocalToWorld(), g->bounds);
    PutSphere(index++, g->sphere_.center, g->sphere_.radius, g->layers_);
  }
  TestSpheres();
  becameVisible_.clear();
  index = 0;
  for (Renderer* r : tested_) Mark(*r, SeenAt(index++));
  // A group's members are seen together, by the group's box.
  for (RenderGroup* g : groups_) {
    const bool seen = SeenAt(index++);
    if (seen == g->seen_ && !g->joined_) continue;  // every member's flag is already right
    for (Renderer* r : g->members_) Mark(*r, seen);
    g->seen_ = seen;
    g->joined_ = false;
  }
  // Reported after the walk: a listener may switch renderers on or off.
  for (Handle handle : becameVisible_) {
    auto* object = static_cast<SceneObject*>(world_.handles.Resolve(handle));
    if (!object || !object->ActiveInHierarchy()) continue;
    for (std::size_t i = 0; i < object->Components().size(); ++i) {
      Component& c = *object->Components()[i];
      if (c.IsActiveAndEnabled()) LifeMoments::BecameVisible(c);
    }
  }
}

CameraEffects RenderSystem::EffectsFor(const Camera& camera) const {
  // Lowest priority first, equal ones in the order they came. An insertion sort keeps that order as
  // std::stable_sort does, without the buffer it takes from the heap at each call: the volumes are few.
  byPriority_.assign(volumes_.begin(), volumes_.end());
  for (std::size_t i = 1; i < byPriority_.size(); ++i) {
    PostProcessVolume* v = byPriority_[i];
    std::size_t j = i;
    for (; j > 0 && v->priority < byPriority_[j - 1]->priority; --j) byPriority_[j] = byPriority_[j - 1];
    byPriority_[j] = v;
  }
  CameraEffects effects;
  for (const PostProcessVolume* v : byPriority_) {
    if (!((camera.volumeMask >> (v->Object().layer & 31)) & 1u)) continue;
    const PostProcessProfile* profile = v->ActiveProfile();
    const Vignette* vignette = profile ? profile->TryGetVignette() : nullptr;
    if (!vignette || !vignette->active) continue;
    const float weight = Clamp01(v->weight);
    effects.vignetteIntensity = Lerp(effects.vignetteIntensity, Clamp01(vignette->intensity), weight);
    effects.vignetteSmoothness = Lerp(effects.vignetteSmoothness, vignette->smoothness, weight);
    effects.vignetteColor = Color::Lerp(effects.vignetteColor, vignette->color, weight);
    effects.vignetteCenter += (vignette->center - effects.vignetteCenter) * weight;
  }
  return effects;
}

}  // namespace engine
