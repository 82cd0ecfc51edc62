// Particle systems: a fixed pool, emission by time and by distance, simple motion.
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Runs a pool of particles in which the first count_ entries are the living ones. Simulate first
// ages and moves these, then works out how many new ones are due and passes that number to Emit,
// which calls Spawn for each; newborns therefore first move in the next step. Stopping ends only
// the emission, and Simulate goes on until the pool has emptied. Each path that spawns or moves
// particles calls EnsurePool first, so a changed maxParticles takes effect there.
void ParticleSystem::OnCreate() { random_.InitState(randomSeed); }

void ParticleSystem::OnActivate() {
  RenderSystem::Of(GetWorld()).Add(*this);
  // Played at the next simulation step, so that settings written right after
  // the component was added (a burst, a lifetime) already hold.
  if (playOnAwake && !playing_) autoPlay_ = true;
}

void ParticleSystem::OnDeactivate() {
  if (auto* s = GetWorld().FindSubsystem<RenderSystem>()) s->Remove(*this);
}

void ParticleSystem::EnsurePool() {
  const auto wanted = static_cast<std::size_t>(std::max(maxParticles, 0));
  if (particles_.size() != wanted) {
    // Reallocation happens only when the setting changes; shrinking the pool drops the particles
    // beyond its new end.
    particles_.resize(wanted);
    count_ = std::min(count_, maxParticles);
  }
}

void ParticleSystem::Play() {
  EnsurePool();
  playing_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
  // Forgets the old position, so that the way travelled since an earlier run is not paid out as
  // distance emission. Living particles are kept and still take up room in the pool.
  hasLastPosition_ = false;
  if (emission.burstCount > 0) Emit(emission.burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  autoPlay_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int count) {
  EnsurePool();
  const Transform& t = GetTransform();
  // Local particles start at the object's origin, unturned, because the object's matrix places
  // them later, as in WorldBounds.
  const Vec3 origin = SimulatesInWorld() ? t.Position() : Vec3(0.0f);
  const Quat rotation = SimulatesInWorld() ? t.Rotation() : IdentityQuat();
  for (int i = 0; i < count; ++i) Spawn(origin, rotation);
}

void ParticleSystem::Spawn(Vec3 origin, Quat rotation) {
  if (count_ >= static_cast<int>(particles_.size())) return;  // the pool is full
  // A direction within the cone around `direction`, uniform over the cap.
  const Vec3 axis = glm::length(direction) > 0 ? glm::normalize(direction) : Vec3(0, 1, 0);
  // The helper must not be parallel to the axis, or the cross product would vanish and could not
  // be normalized.
  const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  const Vec3 u = glm::normalize(glm::cross(helper, axis));
  const Vec3 v = glm::cross(axis, u);
  const float cosMax = std::cos(std::clamp(spreadDegrees, 0.0f, 180.0f) * kDegToRad);
  // The area of a cap grows evenly with 1 - cos, so an even draw of the cosine spreads directions
  // evenly: at 60 degrees it runs from 1 down to 0.5.
  const float cosTheta = Lerp(1.0f, cosMax, random_.Value());
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random_.Range(0.0f, 2.0f * kPi);
  const Vec3 dir = axis * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;

  Particle& p = particles_[static_cast<std::size_t>(count_++)];
  Vec3 offset{0.0f};
  if (shapeRadius > 0) {
    offset = Vec3(random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)) * shapeRadius;
  }
  p.position = origin + rotation * offset;
  p.velocity = rotation * dir * startSpeed;
  p.rotation = rotation;
  p.age = 0.0f;
  p.lifetime = std::max(startLifetime, 1e-3f);
  p.size = startSize;
  p.color = startColor;
}

void ParticleSystem::Simulate(float dt) {
  if (autoPlay_) {
    autoPlay_ = false;
    Play();
  }
  if (!playing_ && count_ == 0) return;
  EnsurePool();
  // Age and move; a dead particle's place is taken by the last one.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  for (int i = 0; i < count_;) {
    Particle& p = particles_[static_cast<std::size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, since the particle moved in here has not been aged yet in this step.
      // Order within the pool is not preserved.
      p = particles_[static_cast<std::size_t>(--count_)];
      continue;
    }
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    const float t = p.age / p.lifetime;
    p.color = Color::Lerp(startColor, endColor, t);
    // Worked out from the current settings, not the values at birth, so edits also reach living
    // particles. Start size 0.2 with end factor 0.5 gives 0.15 at half life.
    p.size = startSize * Lerp(1.0f, endSizeFactor, t);
    ++i;
  }
  if (!playing_) return;

  time_ += dt;
  if (!looping && time_ >= duration) playing_ = false;
  const Transform& tr = GetTransform();
  const Vec3 here = tr.Position();
  if (!emission.enabled) {
    // Dropping the debt keeps switching back on from releasing a saved-up burst.
    emitDebt_ = 0.0f;
  } else {
    emitDebt_ += std::max(emission.rateOverTime, 0.0f) * dt;
    if (hasLastPosition_) emitDebt_ += std::max(emission.rateOverDistance, 0.0f) * glm::length(here - lastPosition_);
    // Only whole particles are emitted and the fraction carries over: 10 per second at 60 steps
    // per second adds about 0.17 a step, so one appears roughly every sixth step.
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
  }
  lastPosition_ = here;
  hasLastPosition_ = true;
}

ParticleSystem* ParticleSystemRenderer::System() const {
  // The handle caches the lookup and is filled again once it comes back empty.
  ParticleSystem* s = system_.Get();
  if (!s) {
    s = Object().GetComponent<ParticleSystem>();
    system_ = s;
  }
  return s;
}

bool ParticleSystemRenderer::WorldBounds(Bounds& out) const {
  const ParticleSystem* s = System();
  if (!s || s->ParticleCount() == 0) return false;
  const auto particles = s->Particles();
  float reach = 0.0f;
  if (renderMode == ParticleRenderMode::Mesh && mesh) {
    const Bounds& b = mesh->GetBounds();
    // The distance to the farthest corner of the mesh's box covers the mesh however a particle is
    // turned.
    reach = glm::length(glm::max(glm::abs(b.min), glm::abs(b.max)));
  }
  Bounds box{particles[0].position, particles[0].position};
  float largest = 0.0f;
  for (const Particle& p : particles) {
    box.Encapsulate(p.position);
    largest = std::max(largest, p.size);
  }
  // Size 0.2 with reach 3 pads by 0.6; billboards have reach 0 and are padded by the largest size.
  const Vec3 pad(std::max(largest, reach * largest));
  box.min -= pad;
  box.max += pad;
  out = s->SimulatesInWorld() ? box : box.Transformed(GetTransform().LocalToWorld());
  return true;
}

}  // namespace engine
