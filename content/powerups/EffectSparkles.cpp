/*
 * Builds two star effects for the power-ups from one shared helper and one additive material: a
 * single burst added to a pickup's explosion, and a streak along a teleport. The burst's object is
 * a child of the explosion, while the streak hangs on the character, so it outlives the trail that
 * plays it. The trail's component finds or makes the streak when it is created, starts it, and
 * stops it when it is destroyed.
 */
#include "content/powerups/EffectSparkles.h"

#include <cstdint>
#include <memory>

#include "content/powerups/PowerUps.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace content {

namespace {

constexpr float kSparkleHeight = 0.25f;  // at the pickup's icon

const std::shared_ptr<Material>& StarMaterial() {
  static const std::shared_ptr<Material> material = [] {
    auto m = Material::Make("Sparkle", Color::White());
    m->blend = BlendMode::Additive;
    m->mainTexture = Texture::Star(32);
    return m;
  }();
  return material;
}

// What tells the sparkle from the streak; both are stars from a small sphere.
struct Stars {
  int count;
  float lifetime, speed, size, endSizeFactor, spreadDegrees, drag;
  Color start, end;
  std::uint32_t seed;
};

// Sets what both effects share and leaves looping, duration and emission to the caller, which must
// set them on the returned system.
ParticleSystem& AddStars(SceneObject& o, const Stars& s) {
  o.presentationOnly = true;
  auto& particles = o.AddComponent<ParticleSystem>();
  particles.startLifetime = s.lifetime;
  particles.startSpeed = s.speed;
  particles.startSize = s.size;
  particles.endSizeFactor = s.endSizeFactor;
  particles.startColor = s.start;
  particles.endColor = s.end;
  particles.spreadDegrees = s.spreadDegrees;
  particles.shapeRadius = 0.3f;
  particles.drag = s.drag;
  particles.simulationSpace = SimulationSpace::World;  // left where they were made
  particles.maxParticles = s.count;
  particles.randomSeed = s.seed;
  o.AddComponent<ParticleSystemRenderer>().SetMaterial(StarMaterial());
  return particles;
}

void BuildStreak(SceneObject& root) {
  const PowerUpTuning& t = PowerUpSettings();
  ParticleSystem& particles = AddStars(root, {t.streakMaxParticles, t.streakLifetime, 0.35f, t.streakSize, 0.3f, 60.0f,
                                              1.5f, {0.80f, 0.96f, 1.0f, 1.0f}, {0.35f, 0.65f, 1.0f, 0.0f}, 29});
  particles.looping = true;
  particles.playOnAwake = false;
  // Stars come from movement alone, so a resting character leaves none. At 5 per unit the longest
  // hop of 10 units makes 50, under the cap of 64.
  particles.emission = {.enabled = true, .rateOverTime = 0.0f, .rateOverDistance = t.streakPerUnit};
}

}  // namespace

void AddPickupSparkle(SceneObject& explosion) {
  const PowerUpTuning& t = PowerUpSettings();
  SceneObject& stars = explosion.GetWorld().CreateObject("Sparkle", &explosion.transform);
  stars.transform.SetLocalPosition({0.0f, kSparkleHeight, 0.0f});
  ParticleSystem& particles =
      AddStars(stars, {t.sparkleParticles, t.sparkleLifetime, t.sparkleSpeed, t.sparkleSize, 0.2f, 75.0f, 2.5f,
                       {1.0f, 1.0f, 0.85f, 1.0f}, {1.0f, 0.78f, 0.25f, 0.0f}, 23});
  particles.looping = false;
  particles.duration = t.sparkleLifetime;
  particles.emission = {.rateOverTime = 0.0f, .burstCount = t.sparkleParticles};
}

// Expects the trail to be a child of the character; without a parent there is nothing to light and
// streak_ stays empty.
void TeleportStreak::OnCreate() {
  Transform* character = GetTransform().Parent();
  if (!character) return;
  for (Transform* child : character->Children()) {
    // The trail itself is also a child with a ParticleSystem, so the marker is what tells the
    // streak apart.
    if (child->Object().GetComponent<TeleportStreakLight>()) streak_ = child->Object().GetComponent<ParticleSystem>();
  }
  if (!streak_) {
    static const Template streak{.name = "TeleportStreak", .build = [](SceneObject& root) {
                                   BuildStreak(root);
                                   root.AddComponent<TeleportStreakLight>();
                                 }};
    streak_ = GetWorld().Instantiate(streak, character).GetComponent<ParticleSystem>();
  }
  // Needed for a new streak as well as a kept one, since playOnAwake is off.
  if (ParticleSystem* s = streak_.Get()) s->Play();
}

void TeleportStreak::OnDestroy() {
  if (ParticleSystem* s = streak_.Get()) s->Stop();
}

}  // namespace content
