#include "content/powerups/EffectSparkles.h"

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

void BuildStreak(SceneObject& root) {
  const PowerUpTuning& t = PowerUpSettings();
  root.presentationOnly = true;
  auto& particles = root.AddComponent<ParticleSystem>();
  particles.looping = true;
  particles.playOnAwake = false;
  particles.startLifetime = t.streakLifetime;
  particles.startSpeed = 0.35f;
  particles.startSize = t.streakSize;
  particles.endSizeFactor = 0.3f;
  particles.startColor = {0.80f, 0.96f, 1.0f, 1.0f};
  particles.endColor = {0.35f, 0.65f, 1.0f, 0.0f};
  particles.spreadDegrees = 60.0f;
  particles.shapeRadius = 0.3f;
  particles.drag = 1.5f;
  particles.simulationSpace = SimulationSpace::World;  // left along the path
  particles.maxParticles = t.streakMaxParticles;
  particles.randomSeed = 29;
  particles.emission = {.enabled = true, .rateOverTime = 0.0f, .rateOverDistance = t.streakPerUnit};
  root.AddComponent<ParticleSystemRenderer>().SetMaterial(StarMaterial());
}

}  // namespace

void AddPickupSparkle(SceneObject& explosion) {
  const PowerUpTuning& t = PowerUpSettings();
  SceneObject& stars = explosion.GetWorld().CreateObject("Sparkle", &explosion.transform);
  stars.presentationOnly = true;
  stars.transform.SetLocalPosition({0.0f, kSparkleHeight, 0.0f});
  auto& particles = stars.AddComponent<ParticleSystem>();
  particles.looping = false;
  particles.duration = t.sparkleLifetime;
  particles.startLifetime = t.sparkleLifetime;
  particles.startSpeed = t.sparkleSpeed;
  particles.startSize = t.sparkleSize;
  particles.endSizeFactor = 0.2f;
  particles.startColor = {1.0f, 1.0f, 0.85f, 1.0f};
  particles.endColor = {1.0f, 0.78f, 0.25f, 0.0f};
  particles.spreadDegrees = 75.0f;
  particles.shapeRadius = 0.3f;
  particles.drag = 2.5f;
  particles.maxParticles = t.sparkleParticles;
  particles.randomSeed = 23;
  particles.emission = {.rateOverTime = 0.0f, .burstCount = t.sparkleParticles};
  stars.AddComponent<ParticleSystemRenderer>().SetMaterial(StarMaterial());
}

void TeleportStreak::OnCreate() {
  Transform* character = GetTransform().Parent();
  if (!character) return;
  for (Transform* child : character->Children()) {
    if (child->Object().name == kStreakName) streak_ = child->Object().GetComponent<ParticleSystem>();
  }
  if (!streak_) {
    static const Template streak{.name = kStreakName, .build = BuildStreak};
    SceneObject& made = GetWorld().Instantiate(streak, character);
    made.name = kStreakName;
    streak_ = made.GetComponent<ParticleSystem>();
  }
  if (ParticleSystem* s = streak_.Get()) s->Play();
}

void TeleportStreak::OnDestroy() {
  if (ParticleSystem* s = streak_.Get()) s->Stop();
}

}  // namespace content
