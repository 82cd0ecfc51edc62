// The frame's drawing: gather, batch per camera, every camera's shadow map,
// then per camera meshes, sprites, particles and vignette; the UI last.
//
// Gathering walks the render system's renderers once a frame and turns each
// into draw items (one per sub-mesh, or one per particle of a mesh particle
// system), each with a sphere round what it draws. Items are sorted once so
// that equal (lit program, layer, material, mesh, sub-mesh, shadow switches)
// sit together. Each camera then keeps the items inside its picture, and
// those that cast inside its shadow map's box: a software rasteriser shades
// every vertex it is given, seen or not. Each run of kept items becomes one
// instanced draw call whose per-instance data (model matrix, tint) lies in one
// buffer uploaded once a frame. Every list is kept from frame to frame:
// steady drawing allocates nothing.
#include "engine/render/gl/GlRenderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Render.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/gl/LitPrograms.h"
#include "engine/render/gl/ShadowMap.h"
#include "engine/render/gl/UiPainter.h"

namespace engine::gl {
namespace {

constexpr double kSurfaceTimeWrap = 3600.0;

struct DrawItem {
  const Mesh* mesh;
  const Material* material;
  int subMesh;
  int layer;
  bool cast;
  bool receive;
  bool blended;
  int look;  // opaque items sort by it first: items of one lit program sit together
  Mat4 model;
  Color tint;
  Vec3 center;  // a sphere round what it draws, in the world
  float radius;
};

struct Batch {
  const Mesh* mesh;
  GpuMesh* gpu;
  const Material* material;
  SubMesh sub;
  int layer;
  bool cast;
  bool receive;
  bool blended;
  std::size_t offset;  // bytes into the instance buffer
  int count;
};

struct SpriteItem {
  const SpriteRenderer* renderer;
  float depth;  // distance along the camera's view, filled per camera
};

struct BillboardRun {
  const ParticleSystemRenderer* renderer;
  std::size_t offset;
  int count;
  int layer;
  float depth;
};

bool ItemOrder(const DrawItem& a, const DrawItem& b) {
  if (a.blended != b.blended) return b.blended;
  if (!a.blended && a.look != b.look) return a.look < b.look;
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.material != b.material) return a.material < b.material;
  if (a.mesh->Id() != b.mesh->Id()) return a.mesh->Id() < b.mesh->Id();
  if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
  if (a.cast != b.cast) return a.cast;
  return a.receive && !b.receive;
}

int ShadowMapSize(ShadowQuality q) { return q == ShadowQuality::High ? 2048 : 1024; }
int ShadowTaps(ShadowQuality q) {
  switch (q) {
    case ShadowQuality::Off:
      return 0;
    case ShadowQuality::Low:
      return 1;
    case ShadowQuality::Medium:
      return 2;
    case ShadowQuality::High:
      return 3;
  }
  return 0;
}

}  // namespace

struct GlRenderer::Impl {
  RendererSettings settings;
  RenderStats stats;
  bool ok = false;
  std::uint64_t frame = 0;
  double lookTime = 0.0;  // the frame's game time, for the looks that move as drawn

  LitPrograms lit;
  GlProgram shadow, sprite, billboard, vignette;
  GLint shadowLightVp = -1;
  std::uint64_t cameraPass = 0;  // counts the cameras drawn, for the lit programs' uniforms
  float surfaceTime = 0.0f;      // this frame's game time for the moving surfaces
  struct {
    GLint viewProjection, model, quad, uvRect, texture, color;
  } spriteU{};
  struct {
    GLint viewProjection, cameraRight, cameraUp, texture, color;
  } billboardU{};
  struct {
    GLint intensity, smoothness, color, center;
  } vignetteU{};

  GLuint instanceBuffer = 0;
  std::size_t instanceCapacity = 0;
  GLuint quadVao = 0, billboardVao = 0, quadBuffer = 0, emptyVao = 0;
  // What one camera draws: the batches of what its picture shows and those of
  // the casters in its shadow map's box, each holding only the items inside.
  struct CameraView {
    bool drawn = false;  // its viewport has pixels
    Mat4 viewProjection{1.0f};
    ShadowFit fit;
    std::vector<Batch> batches, shadowBatches;
    std::vector<Batch> seeThroughBatches;  // scenery standing before something kept in sight
  };
  // Per camera, in drawing order. The shadow maps are all drawn before the
  // frame's own target is touched, so that the frame is drawn in one go (a
  // software rasteriser finishes and reloads its target's tiles at every
  // switch of framebuffer).
  std::vector<CameraView> views;
  std::vector<std::unique_ptr<ShadowMap>> shadowMaps;
  std::shared_ptr<Texture> white = Texture::Solid(Color::White());
  std::shared_ptr<Texture> disc = Texture::Disc(32);
  Material defaultMaterial{"Default"};
  std::unique_ptr<GlResources> resources;
  std::unique_ptr<UiPainter> ui;

  std::vector<DrawItem> items;
  // Points of every renderer kept in sight (its middle and near its top), and
  // the items of one camera that hide one of them.
  std::vector<Vec3> sightPoints;
  std::vector<const DrawItem*> covering;
  std::vector<float> instances;
  std::vector<SpriteItem> sprites;
  std::vector<BillboardRun> billboards;

  Impl() {
    ok = lit.Get({}) && shadow.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment) &&
         sprite.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment) &&
         billboard.Build("billboard", shaders::kBillboardVertex, shaders::kSpriteFragment) &&
         vignette.Build("vignette", shaders::kVignetteVertex, shaders::kVignetteFragment);
    glGenBuffers(1, &instanceBuffer);
    resources = std::make_unique<GlResources>(instanceBuffer);
    ui = std::make_unique<UiPainter>();
    if (!ok) return;
    shadowLightVp = shadow.Uniform("uLightViewProjection");
    spriteU = {sprite.Uniform("uViewProjection"), sprite.Uniform("uModel"),   sprite.Uniform("uQuad"),
               sprite.Uniform("uUvRect"),         sprite.Uniform("uTexture"), sprite.Uniform("uColor")};
    billboardU = {billboard.Uniform("uViewProjection"), billboard.Uniform("uCameraRight"),
                  billboard.Uniform("uCameraUp"), billboard.Uniform("uTexture"), billboard.Uniform("uColor")};
    vignetteU = {vignette.Uniform("uIntensity"), vignette.Uniform("uSmoothness"), vignette.Uniform("uColor"),
                 vignette.Uniform("uCenter")};

    // A unit quad (0..1 corners) for sprites and billboards, as a strip. Sprites
    // read the corners alone; billboards add their instances (4, 8), pointed at
    // each run's part of the instance buffer. An attribute switched on with no
    // buffer behind it fails every draw on strict drivers (WebGL among them).
    const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenBuffers(1, &quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    for (GLuint* vao : {&quadVao, &billboardVao}) {
      glGenVertexArrays(1, vao);
      glBindVertexArray(*vao);
      glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint a : {4u, 8u}) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
      glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), nullptr);
    }
    glBindVertexArray(0);
    glGenVertexArrays(1, &emptyVao);
  }

  ~Impl() {
    resources.reset();
    ui.reset();
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteVertexArrays(1, &billboardVao);
    glDeleteVertexArrays(1, &emptyVao);
    shadowMaps.clear();
  }

  // ---- gathering

  void AddMeshItems(const Renderer& r, const Mesh& mesh, const Mat4& model, Color tint) {
    const Bounds& box = mesh.GetBounds();
    const Vec3 center = Vec3(model * Vec4(box.Center(), 1.0f));
    const float scale2 = std::max({glm::dot(Vec3(model[0]), Vec3(model[0])), glm::dot(Vec3(model[1]), Vec3(model[1])),
                                   glm::dot(Vec3(model[2]), Vec3(model[2]))});
    const float radius = glm::length(box.Size()) * 0.5f * std::sqrt(scale2);
    for (int i = 0; i < mesh.SubMeshCount(); ++i) {
      const Material* m = r.MaterialFor(i);
      if (!m) m = &defaultMaterial;
      const int look = (r.receiveShadows && !m->unlit ? 2 : 0) | (m->mainTexture ? 1 : 0);
      items.push_back({&mesh, m, i, r.Object().layer, r.castShadows && !m->shadowCatcher, r.receiveShadows,
                       m->blend != BlendMode::Opaque || m->shadowCatcher, look, model, tint, center, radius});
    }
  }

  void Gather(RenderSystem& rs) {
    items.clear();
    sightPoints.clear();
    sprites.clear();
    billboards.clear();
    instances.clear();
    for (Renderer* r : rs.Renderers()) {
      if (Bounds box; r->keptInSight && r->WorldBounds(box)) {
        const Vec3 middle = box.Center();
        sightPoints.push_back(middle);
        sightPoints.push_back({middle.x, box.max.y - box.Size().y * 0.15f, middle.z});
      }
      switch (r->Kind()) {
        case RendererKind::Mesh: {
          const auto* mr = static_cast<const MeshRenderer*>(r);
          if (const Mesh* mesh = mr->GetMesh(); mesh && !mesh->indices.empty()) {
            AddMeshItems(*r, *mesh, r->GetTransform().LocalToWorld(), Color::White());
          }
          break;
        }
        case RendererKind::SkinnedMesh: {
          auto* sr = static_cast<SkinnedMeshRenderer*>(r);
          if (!sr->sharedMesh) break;
          const Mesh& pose = sr->CurrentPose();
          if (!pose.indices.empty()) AddMeshItems(*r, pose, r->GetTransform().LocalToWorld(), Color::White());
          break;
        }
        case RendererKind::Sprite:
          if (static_cast<const SpriteRenderer*>(r)->sprite) sprites.push_back({static_cast<SpriteRenderer*>(r), 0});
          break;
        case RendererKind::Particles:
          GatherParticles(*static_cast<const ParticleSystemRenderer*>(r));
          break;
      }
    }
  }

  void GatherParticles(const ParticleSystemRenderer& r) {
    const ParticleSystem* system = r.System();
    if (!system || system->ParticleCount() == 0) return;
    const Mat4 space = system->SimulatesInWorld() ? Mat4(1.0f) : r.GetTransform().LocalToWorld();
    if (r.renderMode == ParticleRenderMode::Mesh) {
      if (!r.mesh || r.mesh->indices.empty()) return;
      for (const Particle& p : system->Particles()) {
        const Mat4 model = space * glm::translate(Mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) *
                           glm::scale(Mat4(1.0f), Vec3(p.size));
        AddMeshItems(r, *r.mesh, model, p.color);
      }
      return;
    }
    // Billboards: centre and size, then colour, 8 floats each, after the mesh instances.
    billboards.push_back({&r, 0, system->ParticleCount(), r.Object().layer, 0});
  }

  void WriteInstance(const Mat4& m, Color c) {
    const float* f = &m[0][0];
    instances.insert(instances.end(), f, f + 16);
    instances.insert(instances.end(), {c.r, c.g, c.b, c.a});
  }

  // The batches of the sorted items inside `frustum` that `camera` sees (only
  // the casters for a shadow map), their instances written after those before.
  // `item` into the last of `batches` if it fits there, else into a new one; its instance written.
  void Append(std::vector<Batch>& batches, const DrawItem& item, Color tint) {
    Batch* last = batches.empty() ? nullptr : &batches.back();
    if (!last || last->mesh != item.mesh || last->material != item.material ||
        last->sub.indexStart != item.mesh->GetSubMesh(item.subMesh).indexStart || last->layer != item.layer ||
        last->cast != item.cast || last->receive != item.receive || last->blended != item.blended) {
      batches.push_back({item.mesh, &resources->Mesh(*item.mesh, frame), item.material,
                         item.mesh->GetSubMesh(item.subMesh), item.layer, item.cast, item.receive, item.blended,
                         instances.size() * sizeof(float), 0});
      last = &batches.back();
    }
    WriteInstance(item.model, tint);
    ++last->count;
  }

  // Whether `item` stands between `eye` and a point kept in sight: the sight
  // line passes its sphere before the point, then its own box.
  bool HidesSight(const DrawItem& item, Vec3 eye) const {
    for (const Vec3& target : sightPoints) {
      const Vec3 line = target - eye;
      const float length2 = glm::dot(line, line);
      if (length2 <= 0.0f) continue;
      const float along = glm::dot(item.center - eye, line) / length2;
      if (along >= 1.0f) continue;  // beyond the point
      const Vec3 nearest = eye + line * std::max(along, 0.0f);
      if (glm::dot(item.center - nearest, item.center - nearest) > item.radius * item.radius) continue;
      // Into the mesh's own space, where its box has straight sides.
      const Mat4 toLocal = glm::inverse(item.model);
      const Vec3 from = Vec3(toLocal * Vec4(eye, 1.0f)), to = Vec3(toLocal * Vec4(target, 1.0f));
      const Bounds& box = item.mesh->GetBounds();
      float enter = 0.0f, leave = 0.98f;  // short of the point: never the ground it stands on
      for (int axis = 0; axis < 3 && enter <= leave; ++axis) {
        const float d = to[axis] - from[axis];
        if (std::fabs(d) < 1e-6f) {
          if (from[axis] < box.min[axis] || from[axis] > box.max[axis]) enter = 2.0f;
          continue;
        }
        float t0 = (box.min[axis] - from[axis]) / d, t1 = (box.max[axis] - from[axis]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
      }
      if (enter <= leave) return true;
    }
    return false;
  }

  // The batches of the sorted items inside `frustum` that `camera` sees (only
  // the casters for a shadow map), their instances written after those before.
  // What hides a point kept in sight goes to `seeThrough` instead, if given.
  void AddBatches(std::vector<Batch>& batches, const Frustum& frustum, const Camera& camera, bool castersOnly,
                  std::vector<Batch>* seeThrough = nullptr) {
    batches.clear();
    covering.clear();
    const bool looksThrough = seeThrough && camera.seeThroughMask != 0 && !sightPoints.empty();
    const Vec3 eye = camera.GetTransform().Position();
    for (const DrawItem& item : items) {
      if (castersOnly && (!item.cast || item.blended)) continue;
      if (!camera.Sees(item.layer) || !frustum.IntersectsSphere(item.center, item.radius)) continue;
      if (looksThrough && !item.blended && camera.SeesThrough(item.layer) && HidesSight(item, eye)) {
        covering.push_back(&item);
        continue;
      }
      Append(batches, item, item.tint);
    }
    if (!seeThrough) return;
    seeThrough->clear();
    for (const DrawItem* item : covering) {
      Append(*seeThrough, *item, {item->tint.r, item->tint.g, item->tint.b, item->tint.a * camera.seeThroughAlpha});
    }
  }

  // Every camera's view (and shadow box) and its batches, then one upload of
  // all the instances of the frame.
  void PrepareViews(std::span<Camera* const> cameras, const RenderSystem& rs, int width, int height, bool shadows) {
    std::sort(items.begin(), items.end(), ItemOrder);
    if (views.size() != cameras.size()) views.resize(cameras.size());
    const DirectionalLight* sun = rs.Sun();
    const Vec3 toLight = -glm::normalize(sun ? sun->Direction() : DirectionalLight::DefaultDirection());
    const float reach = settings.shadowDistance;
    const float density = static_cast<float>(ShadowMapSize(settings.shadows)) / (2.0f * reach);
    for (std::size_t i = 0; i < cameras.size(); ++i) {
      const Camera& camera = *cameras[i];
      CameraView& view = views[i];
      view.batches.clear();
      view.shadowBatches.clear();
      view.seeThroughBatches.clear();
      const Rect px = camera.PixelRect(width, height);
      view.drawn = px.width > 0 && px.height > 0;
      if (!view.drawn) continue;
      view.viewProjection = camera.ViewProjection(width, height);
      AddBatches(view.batches, Frustum::FromViewProjection(view.viewProjection), camera, false,
                 &view.seeThroughBatches);
      if (!shadows) continue;
      view.fit = FitShadow(view.viewProjection, toLight, reach, density);
      AddBatches(view.shadowBatches, Frustum::FromViewProjection(view.fit.lightViewProjection), camera, true);
    }
    for (BillboardRun& run : billboards) {
      run.offset = instances.size() * sizeof(float);
      const ParticleSystem* system = run.renderer->System();
      const Mat4 space = system->SimulatesInWorld() ? Mat4(1.0f) : run.renderer->GetTransform().LocalToWorld();
      for (const Particle& p : system->Particles()) {
        const Vec3 c = Vec3(space * Vec4(p.position, 1.0f));
        instances.insert(instances.end(), {c.x, c.y, c.z, p.size, p.color.r, p.color.g, p.color.b, p.color.a});
      }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t bytes = instances.size() * sizeof(float);
    if (bytes > instanceCapacity) {
      instanceCapacity = std::max(bytes, instanceCapacity * 2);
    }
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
  }

  // ---- drawing

  void DrawBatch(const Batch& b) {
    glBindVertexArray(b.gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    PointInstanceAttributes(b.offset);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(static_cast<std::size_t>(b.sub.indexStart) * 4), b.count);
    ++stats.drawCalls;
    stats.instances += b.count;
  }

  // The shadow map of every camera that draws, each of the casters in its box.
  void ShadowPasses() {
    while (shadowMaps.size() < views.size()) shadowMaps.push_back(std::make_unique<ShadowMap>());
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    shadow.Use();
    for (std::size_t i = 0; i < views.size(); ++i) {
      const CameraView& view = views[i];
      if (!view.drawn) continue;
      shadowMaps[i]->Bind(view.fit.width, view.fit.height);
      glViewport(0, 0, view.fit.width, view.fit.height);
      glClear(GL_DEPTH_BUFFER_BIT);
      SetUniform(shadowLightVp, view.fit.lightViewProjection);
      for (const Batch& b : view.shadowBatches) DrawBatch(b);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
  }

  // What a camera pass shares: the sun, the shadow map, the view.
  struct PassLight {
    Mat4 vp, lightVp;
    Vec2 shadowTexel;  // one texel of the shadow map, in uv
    Vec3 toLight;
    Color lightColor, ambient;
    float shadowStrength;
    bool shadows;
    float time;  // for the moving surfaces
  };

  void SetMaterial(const LitProgram& p, const Material& m) {
    SetUniform(p.color, m.MainColor());
    const bool hasRed = m.HasColor(Material::kRedChannelColor);
    SetUniform(p.hasRedChannel, hasRed ? 1 : 0);
    if (hasRed) SetUniform(p.redChannel, m.GetColor(Material::kRedChannelColor));
    SetUniform(p.emission, m.GetColor(Material::kEmissionColor, Color::Black()));
    SetUniform(p.unlit, m.unlit ? 1 : 0);
    glUniform1i(p.motion, static_cast<GLint>(m.motion));
    if (m.mainTexture) {
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, resources->Texture(*m.mainTexture, frame));
      glActiveTexture(GL_TEXTURE0);
    }
  }

  // The program that draws `b` in this pass, its pass uniforms set; null when `b` shows nothing.
  LitProgram* ProgramFor(const Batch& b, const PassLight& pass) {
    const Material& m = *b.material;
    const bool shadowed = pass.shadows && b.receive && pass.shadowStrength > 0.0f;
    if (m.shadowCatcher && !shadowed) return nullptr;  // nothing to catch
    LitVariant variant{.textured = m.mainTexture != nullptr,
                       .shadowed = shadowed && !m.unlit,
                       .wideFilter = ShadowTaps(settings.shadows) >= 3,
                       .catcher = m.shadowCatcher};
    LitProgram* p = lit.Get(variant);
    if (!p || p->framed == cameraPass) return p;
    p->framed = cameraPass;
    p->program.Use();
    SetUniform(p->viewProjection, pass.vp);
    SetUniform(p->lightViewProjection, pass.lightVp);
    SetUniform(p->toLight, pass.toLight);
    SetUniform(p->lightColor, pass.lightColor);
    SetUniform(p->ambient, pass.ambient);
    SetUniform(p->shadowStrength, pass.shadows ? pass.shadowStrength : 0.0f);
    SetUniform(p->shadowMap, 0);
    SetUniform(p->texture, 1);
    SetUniform(p->shadowTexel, pass.shadowTexel);
    SetUniform(p->time, pass.time);
    return p;
  }

  void MeshPass(const CameraView& view, const ShadowMap* shadowMap, const RenderSystem& rs) {
    const Mat4& vp = view.viewProjection;
    const Mat4 lightVp = shadowMap ? view.fit.lightViewProjection : Mat4(1.0f);
    const bool shadows = shadowMap != nullptr;
    const DirectionalLight* sun = rs.Sun();
    const DirectionalLight fallback;
    const DirectionalLight& light = sun ? *sun : fallback;
    const Vec3 toLight = -(sun ? sun->Direction() : DirectionalLight::DefaultDirection());
    const Color lc = light.color;
    const Vec2 texel = shadows ? 1.0f / Vec2(shadowMap->Width(), shadowMap->Height()) : Vec2(0.0f);
    const PassLight pass{vp,
                         lightVp,
                         texel,
                         glm::normalize(toLight),
                         Color{lc.r * light.intensity, lc.g * light.intensity, lc.b * light.intensity, 1},
                         light.ambient,
                         light.shadowStrength,
                         shadows,
                         surfaceTime};
    ++cameraPass;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap->Texture() : 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    const LitProgram* program = nullptr;
    const Material* current = nullptr;
    auto draw = [&](const Batch& b, LitProgram* p) {
      if (p != program) {
        p->program.Use();
        program = p;
        current = nullptr;
      }
      if (b.material != current) {
        SetMaterial(*p, *b.material);
        current = b.material;
      }
      DrawBatch(b);
    };
    for (const Batch& b : view.batches) {
      LitProgram* p = ProgramFor(b, pass);
      if (!p) continue;
      if (b.blended) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, b.material->blend == BlendMode::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      }
      draw(b, p);
    }
    if (!view.seeThroughBatches.empty()) {
      // Scenery before something kept in sight: its nearest faces alone (their
      // depth first), blended over what stands behind it.
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      for (const Batch& b : view.seeThroughBatches) {
        if (LitProgram* p = ProgramFor(b, pass)) draw(b, p);
      }
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      glDepthFunc(GL_LEQUAL);
      for (const Batch& b : view.seeThroughBatches) {
        if (LitProgram* p = ProgramFor(b, pass)) draw(b, p);
      }
      glDepthFunc(GL_LESS);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
  }

  GLuint TextureOf(const Material* m, const std::shared_ptr<Texture>& fallback) {
    const Texture& t = m && m->mainTexture ? *m->mainTexture : *fallback;
    return resources->Texture(t, frame);
  }

  // A sprite's own turn and bob on top of its placement, at the frame's game time.
  Mat4 Moving(const SpriteRenderer& r, const Mat4& model) const {
    const Vec3 at = Vec3(model[3]);
    const float phase = at.x * 0.37f + at.z * 0.61f;  // neighbours out of step
    const float t = static_cast<float>(std::fmod(lookTime, 3600.0)) + phase;
    const float bob = r.bobHeight * 0.5f * (1.0f + std::sin(2.0f * kPi * t / std::max(r.bobSeconds, 1e-3f)));
    const float turn = glm::radians(r.spinDegreesPerSecond) * t;
    return glm::translate(Mat4(1.0f), at + Vec3(0.0f, bob, 0.0f)) * glm::rotate(Mat4(1.0f), turn, Vec3(0, 1, 0)) *
           glm::translate(Mat4(1.0f), -at) * model;
  }

  void TransparentPass(const Camera& camera, const Mat4& vp) {
    const Transform& ct = camera.GetTransform();
    const Vec3 eye = ct.Position(), forward = ct.Forward();
    for (SpriteItem& s : sprites) s.depth = glm::dot(s.renderer->GetTransform().Position() - eye, forward);
    for (BillboardRun& b : billboards) b.depth = glm::dot(b.renderer->GetTransform().Position() - eye, forward);
    std::sort(sprites.begin(), sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
      if (a.renderer->sortingOrder != b.renderer->sortingOrder)
        return a.renderer->sortingOrder < b.renderer->sortingOrder;
      return a.depth > b.depth;
    });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadVao);
    if (!sprites.empty()) {
      sprite.Use();
      SetUniform(spriteU.viewProjection, vp);
      SetUniform(spriteU.texture, 0);
      for (const SpriteItem& s : sprites) {
        const SpriteRenderer& r = *s.renderer;
        if (!camera.Sees(r.Object().layer)) continue;
        Vec2 min, max;
        r.LocalQuad(min, max);
        Vec4 uv = r.sprite->UvRect();
        if (r.flipX) std::swap(uv.x, uv.z);
        if (r.flipY) std::swap(uv.y, uv.w);
        Mat4 model = r.GetTransform().LocalToWorld();
        if (r.spinDegreesPerSecond != 0.0f || r.bobHeight != 0.0f) model = Moving(r, model);
        if (r.billboard) {
          model = glm::translate(Mat4(1.0f), r.GetTransform().Position()) * glm::mat4_cast(ct.Rotation()) *
                  glm::scale(Mat4(1.0f), r.GetTransform().LossyScale());
        }
        SetUniform(spriteU.model, model);
        SetUniform(spriteU.quad, Vec4(min, max));
        SetUniform(spriteU.uvRect, uv);
        const Material* m = r.GetMaterial();
        const Color tint = m ? m->MainColor() : Color::White();
        SetUniform(spriteU.color,
                   Color{r.color.r * tint.r, r.color.g * tint.g, r.color.b * tint.b, r.color.a * tint.a});
        glBindTexture(GL_TEXTURE_2D, resources->Texture(r.sprite->texture ? *r.sprite->texture : *white, frame));
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++stats.drawCalls;
      }
    }
    if (!billboards.empty()) {
      billboard.Use();
      SetUniform(billboardU.viewProjection, vp);
      SetUniform(billboardU.cameraRight, ct.Right());
      SetUniform(billboardU.cameraUp, ct.Up());
      SetUniform(billboardU.texture, 0);
      glBindVertexArray(billboardVao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      for (const BillboardRun& b : billboards) {
        if (!camera.Sees(b.layer)) continue;
        const Material* m = b.renderer->GetMaterial();
        if (m && m->blend == BlendMode::Additive)
          glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        SetUniform(billboardU.color, m ? m->MainColor() : Color::White());
        glBindTexture(GL_TEXTURE_2D, TextureOf(m, disc));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<const void*>(b.offset));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<const void*>(b.offset + 4 * sizeof(float)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, b.count);
        ++stats.drawCalls;
        stats.instances += b.count;
      }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  void VignettePass(const CameraEffects& fx) {
    if (fx.vignetteIntensity <= 0.0f) return;
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    vignette.Use();
    SetUniform(vignetteU.intensity, fx.vignetteIntensity);
    SetUniform(vignetteU.smoothness, fx.vignetteSmoothness);
    SetUniform(vignetteU.color, fx.vignetteColor);
    SetUniform(vignetteU.center, fx.vignetteCenter);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
  }

  // The camera's picture; `index` is its place in the drawing order, that of its shadow map.
  void DrawCamera(Camera& camera, std::size_t index, bool shadows, RenderSystem& rs, int width, int height) {
    const CameraView& view = views[index];
    if (!view.drawn) return;
    const Rect px = camera.PixelRect(width, height);
    ++stats.cameras;
    const Mat4& vp = view.viewProjection;
    const auto x = static_cast<GLint>(px.x), y = static_cast<GLint>(px.y);
    const auto w = static_cast<GLsizei>(px.width), h = static_cast<GLsizei>(px.height);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
      const Color c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::DepthOnly) {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (ok) {
      MeshPass(view, shadows ? shadowMaps[index].get() : nullptr, rs);
      TransparentPass(camera, vp);
      VignettePass(rs.EffectsFor(camera));
    }
    glDisable(GL_SCISSOR_TEST);
  }

  void Render(World& world, int width, int height) {
    ++frame;
    lookTime = world.time.gameTime;
    stats = {};
    if (width <= 0 || height <= 0) return;  // a minimised window: nothing to draw into
    const int triedBefore = lit.Tried();
    GLint targetFbo = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &targetFbo);
    RenderSystem& rs = RenderSystem::Of(world);
    // Wrapped after an hour: a float of game seconds would coarsen the waves in a long run.
    surfaceTime = static_cast<float>(std::fmod(world.time.gameTime, kSurfaceTimeWrap));
    const std::span<Camera* const> cameras = rs.Cameras();
    if (ok) Gather(rs);
    const bool shadows = ok && settings.shadows != ShadowQuality::Off && !items.empty();
    PrepareViews(cameras, rs, width, height, shadows);
    if (shadows) {
      ShadowPasses();
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(targetFbo));
    }
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const Color uncovered = rs.uncoveredColor;
    glClearColor(uncovered.r, uncovered.g, uncovered.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The frame stays opaque: blending (text edges, sprites, the vignette) and
    // materials with a low alpha would otherwise lower the target's alpha, and a
    // screenshot or a window under a compositor would show through there.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    for (std::size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], i, shadows, rs, width, height);
    glViewport(0, 0, width, height);
    ui->Draw(world, width, height, *resources, frame, stats.drawCalls);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (frame % 60 == 0) resources->Collect(frame);
    stats.programsBuilt = lit.Tried() - triedBefore;
  }
};

ShadowQuality RecommendedShadowQuality() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string name = renderer ? renderer : "";
  const bool software = name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
                        name.find("Software") != std::string::npos;
  if (!software) return ShadowQuality::High;
  return SDL_GetCPUCount() <= 4 ? ShadowQuality::Low : ShadowQuality::Medium;
}

const char* ShadowQualityName(ShadowQuality quality) {
  switch (quality) {
    case ShadowQuality::Off:
      return "off";
    case ShadowQuality::Low:
      return "low";
    case ShadowQuality::Medium:
      return "medium";
    case ShadowQuality::High:
      return "high";
  }
  return "?";
}

GlRenderer::GlRenderer(RendererSettings settings) : impl_(std::make_unique<Impl>()) { impl_->settings = settings; }
GlRenderer::~GlRenderer() = default;
bool GlRenderer::Ok() const { return impl_->ok; }
void GlRenderer::SetSettings(const RendererSettings& settings) { impl_->settings = settings; }
void GlRenderer::Prepare() {
  if (!impl_->ok) return;
  const bool shadows = impl_->settings.shadows != ShadowQuality::Off;
  const bool wide = ShadowTaps(impl_->settings.shadows) >= 3;
  for (const bool textured : {false, true}) {
    for (const bool shadowed : {false, shadows}) {
      impl_->lit.Get({.textured = textured, .shadowed = shadowed, .wideFilter = wide});
    }
  }
  if (shadows) impl_->lit.Get({.shadowed = true, .wideFilter = wide, .catcher = true});
}
const RendererSettings& GlRenderer::Settings() const { return impl_->settings; }
void GlRenderer::Render(World& world, int drawableWidth, int drawableHeight) {
  impl_->Render(world, drawableWidth, drawableHeight);
}
const RenderStats& GlRenderer::Stats() const { return impl_->stats; }

}  // namespace engine::gl
