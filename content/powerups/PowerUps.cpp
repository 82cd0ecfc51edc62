// The power-ups' assets and templates. Each is made on first use and kept for
// the run; templates and catalogues hold only run-wide things (assets, meshes,
// sprites, materials), never a scene object.
#include "content/powerups/PowerUps.h"

#include <memory>

#include "content/audio/GameAudio.h"
#include "content/powerups/EffectIcons.h"
#include "content/powerups/EffectSparkles.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/powerups/BuffPickup.h"
#include "game/powerups/DestroyWhenParticlesEnd.h"
#include "game/powerups/FreezingBehavior.h"
#include "game/powerups/InkBehavior.h"
#include "game/powerups/ShurikenBakedMeshEmitter.h"
#include "game/powerups/SlowMotionBehavior.h"
#include "game/powerups/SwapPositionsBehavior.h"
#include "game/powerups/TeleportBehavior.h"
#include "game/world/Playfield.h"

namespace content {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Template;
using engine::Vec3;

const Color kGold{1.0f, 0.80f, 0.25f, 1.0f};
const Color kIce{0.70f, 0.90f, 1.0f, 0.45f};
const Color kTrailTint{0.55f, 0.85f, 1.0f, 0.55f};

// A one-shot burst of `count` particles that removes its object when the last one dies.
struct Burst {
  int count;
  float lifetime, speed, size;
  Color start, end;
  std::uint32_t seed;
};

// The cap equals the burst count, so the whole burst fits. The last component ties the object's
// life to its particles: whatever hangs under the root goes with it.
void AddBurst(SceneObject& root, const Burst& b) {
  auto& particles = root.AddComponent<engine::ParticleSystem>();
  particles.looping = false;
  particles.duration = b.lifetime;
  particles.startLifetime = b.lifetime;
  particles.startSpeed = b.speed;
  particles.startSize = b.size;
  particles.endSizeFactor = 0.2f;
  particles.startColor = b.start;
  particles.endColor = b.end;
  particles.spreadDegrees = 80.0f;
  particles.shapeRadius = 0.2f;
  particles.gravity = Vec3(0.0f, -4.0f, 0.0f);
  particles.maxParticles = b.count;
  particles.randomSeed = b.seed;
  particles.emission = {.rateOverTime = 0.0f, .burstCount = b.count};
  root.AddComponent<engine::ParticleSystemRenderer>();
  root.AddComponent<DestroyWhenParticlesEnd>();
}

// Fills in what the five effects have in common; the caller then sets the fields of the concrete
// type. Effect needs a constructor that takes a name.
template <class Effect>
std::shared_ptr<Effect> MakeEffect(const char* name, EffectIcon icon, const engine::AudioEvent& sound) {
  auto effect = std::make_shared<Effect>(name);
  effect->effectIcon = EffectIconSprite(icon);
  effect->effectSfx = sound;
  return effect;
}

// The catalogues copy these pointers, so freezing, slow motion and teleport are the same objects
// in both lists. A change to one shows in both.
struct Effects {
  std::shared_ptr<Velloran::FreezingBehavior> freezing;
  std::shared_ptr<Velloran::InkBehavior> ink;
  std::shared_ptr<Velloran::SlowMotionBehavior> slowMotion;
  std::shared_ptr<Velloran::SwapPositionsBehavior> swap;
  std::shared_ptr<Velloran::TeleportBehavior> teleport;
};

// Runs once, on the first request for a catalogue. Nothing called in here may ask for AllEffects
// again, because entering a static's initialiser a second time is undefined. The templates used
// below keep to this: they store build functions without running them.
const Effects& AllEffects() {
  static const Effects effects = [] {
    const PowerUpTuning& t = PowerUpSettings();
    const GameAudio& sounds = Sounds();
    Effects e;
    e.freezing = MakeEffect<Velloran::FreezingBehavior>("Freezing", EffectIcon::Freezing, sounds.freeze);
    e.freezing->interactionAmount = t.freezeInputs;
    // A plain address is enough, since the template is a function's static and lives to the end of
    // the run. The same goes for the puff and the trail below.
    e.freezing->effect = &FrostTemplate();
    e.ink = MakeEffect<Velloran::InkBehavior>("Ink", EffectIcon::Ink, sounds.ink);
    e.ink->effectDuration = t.inkSeconds;
    e.slowMotion = MakeEffect<Velloran::SlowMotionBehavior>("Slow Motion", EffectIcon::SlowMotion, sounds.slowMotion);
    e.slowMotion->effectDuration = t.slowMotionSeconds;
    e.swap = MakeEffect<Velloran::SwapPositionsBehavior>("Swap", EffectIcon::Swap, sounds.swap);
    e.swap->otherPlayersTag = t.swapTag;
    e.swap->effectPref = &SwapPuffTemplate();
    e.teleport = MakeEffect<Velloran::TeleportBehavior>("Teleport", EffectIcon::Teleport, sounds.teleport);
    e.teleport->minDistance = t.teleportMinDistance;
    e.teleport->maxDistance = t.teleportMaxDistance;
    e.teleport->teleportDirection = t.teleportDirection;
    e.teleport->effectPref = &TrailTemplate();
    return e;
  }();
  return effects;
}

// One material serves the plinth of every pickup, so changing it at run time would recolour them
// all.
std::shared_ptr<engine::Material> GlowMaterial() {
  static const auto material = [] {
    auto m = engine::Material::Make("PickupGlow", kGold);
    m->SetColor(engine::Material::kEmissionColor, {0.45f, 0.32f, 0.05f, 1.0f});
    return m;
  }();
  return material;
}

// Runs for each pickup made from the template. The objects, collider and components are new each
// time; meshes, materials and catalogues are shared.
void BuildPickup(SceneObject& root) {
  const PowerUpTuning& t = PowerUpSettings();
  engine::World& world = root.GetWorld();
  root.AddComponent<engine::SphereCollider>(engine::SphereColliderDef{.radius = t.pickupRadius, .isTrigger = true});

  // A low golden plinth on the grass, the icon floating above it.
  SceneObject& plinth = world.CreateObject("Plinth", &root.transform);
  // Half a unit under the pickup's origin: with the pickup at height 1 the plinth is at about 0.5.
  // The mesh is static so that further pickups reuse it.
  static const auto plinthMesh =
      engine::MeshBuilder().Prism({0.0f, -0.5f, 0.0f}, 0.3f, 0.08f, 8, kGold).Build("Plinth");
  plinth.AddComponent<engine::MeshHolder>(plinthMesh);
  plinth.AddComponent<engine::MeshRenderer>(GlowMaterial()).castShadows = false;

  SceneObject& icon = world.CreateObject("Icon", &root.transform);
  icon.transform.SetLocalPosition({0.0f, t.iconHeight, 0.0f});
  icon.transform.SetLocalScale(Vec3(t.iconScale));
  // Upright and turning, bobbing over its plinth: a thing lying in the world, never a flat badge like the HUD's.
  auto& sprite = icon.AddComponent<engine::SpriteRenderer>();
  sprite.spinDegreesPerSecond = t.iconSpinDegreesPerSecond;
  sprite.bobHeight = t.iconBobHeight;
  sprite.bobSeconds = t.iconBobSeconds;

  auto& pickup = root.AddComponent<Velloran::BuffPickup>();
  // Both catalogues are handed over because the same template serves the scenes for one and for
  // two players.
  pickup.singleplayerEffectBehaviorList = &SinglePlayerEffects();
  pickup.multiplayerEffectBehaviorList = &MultiPlayerEffects();
  pickup.currentEffectBehaviorList = pickup.multiplayerEffectBehaviorList;
  // No image is set on the renderer in this builder; the pickup receives the renderer itself.
  pickup.spriteRenderers = {sprite};
  pickup.explodeFvx = &ExplosionTemplate();
}

// The box is not sized for a character here: FrostTemplate's scale gives it 0.9 by 1.0 by 0.9.
void BuildFrost(SceneObject& root) {
  static const auto mesh = engine::MeshBuilder().Box(Vec3(0.0f), Vec3(1.0f), Color::White()).Build("Frost");
  static const auto material = [] {
    auto m = engine::Material::Make("Frost", kIce);
    // Without this the 0.45 alpha of kIce would not let the character show through.
    m->blend = engine::BlendMode::Transparent;
    return m;
  }();
  root.AddComponent<engine::MeshHolder>(mesh);
  root.AddComponent<engine::MeshRenderer>(material).castShadows = false;
}

// Makes the hop's trail of pose copies, plus the component that lights the streak. That component
// looks at the parent, so the trail has to be instantiated under the character.
void BuildTrail(SceneObject& root) {
  const PowerUpTuning& t = PowerUpSettings();
  auto& particles = root.AddComponent<engine::ParticleSystem>();
  particles.looping = true;
  particles.startLifetime = t.trailLifetime;
  particles.startSpeed = 0.0f;
  particles.startSize = 1.0f;  // life-size copies of the pose
  particles.startColor = kTrailTint;
  // The same tint with alpha 0, so a copy fades out without shifting in colour.
  particles.endColor = {kTrailTint.r, kTrailTint.g, kTrailTint.b, 0.0f};
  particles.spreadDegrees = 0.0f;
  particles.simulationSpace = engine::SimulationSpace::World;  // left behind where the character was
  particles.maxParticles = t.trailMaxCopies;
  // Emission starts switched off with its rate already set. Once enabled, 2.5 copies per unit over
  // the longest hop of 10 units make 25, which fits the cap of 32.
  particles.emission = {.enabled = false, .rateOverTime = 0.0f, .rateOverDistance = t.trailPerUnit};
  auto& renderer = root.AddComponent<engine::ParticleSystemRenderer>();
  renderer.renderMode = engine::ParticleRenderMode::Mesh;
  renderer.SetMaterial(TrailMaterial());
  root.AddComponent<Velloran::ShurikenBakedMeshEmitter>().coolDown = t.trailCoolDown;
  root.AddComponent<TeleportStreak>();
}

}  // namespace

// Holds the defaults written in the struct. The object is const and lives for the run, so callers
// may keep the reference.
const PowerUpTuning& PowerUpSettings() {
  static const PowerUpTuning tuning{};
  return tuning;
}

// The base colour is white so that the blue tint and the fade come from the particles' own
// colours; the emission adds a bluish glow.
std::shared_ptr<engine::Material> TrailMaterial() {
  static const auto material = [] {
    auto m = engine::Material::Make("TeleportTrail", Color::White());
    m->blend = engine::BlendMode::Transparent;
    m->SetColor(engine::Material::kEmissionColor, {0.20f, 0.35f, 0.55f, 1.0f});
    return m;
  }();
  return material;
}

const Velloran::EffectBehaviorList& SinglePlayerEffects() {
  // Only effects that work with one player: ink and swap need another.
  static const Velloran::EffectBehaviorList list(
      "SinglePlayerEffects", {AllEffects().freezing, AllEffects().slowMotion, AllEffects().teleport});
  return list;
}

const Velloran::EffectBehaviorList& MultiPlayerEffects() {
  const Effects& e = AllEffects();
  static const Velloran::EffectBehaviorList list("MultiPlayerEffects",
                                                 {e.freezing, e.ink, e.slowMotion, e.swap, e.teleport});
  return list;
}

// Asking for the template makes no effects or meshes yet: BuildPickup, which pulls those in, runs
// when a pickup is instantiated.
const Template& PickupTemplate() {
  static const Template t{.name = "PowerUp", .layer = Playfield::Layer::Pickups, .build = BuildPickup};
  return t;
}

const Template& ExplosionTemplate() {
  static const Template t{
      .name = "PickupExplosion", .build = [](SceneObject& root) {
        const PowerUpTuning& s = PowerUpSettings();
        AddBurst(
            root,
            {s.explosionParticles, s.explosionLifetime, s.explosionSpeed, 0.18f, kGold, {1.0f, 1.0f, 1.0f, 0.0f}, 7});
        // The stars last 0.5 seconds against the burst's 0.55, so they finish before the
        // explosion's object is removed. Raising sparkleLifetime above explosionLifetime would cut
        // them short.
        AddPickupSparkle(root);
      }};
  return t;
}

// Offset and size are read from the settings once, when the template is first used; the offset
// lifts the ice by 0.1.
const Template& FrostTemplate() {
  static const Template t{.name = "Frost",
                          .position = PowerUpSettings().frostOffset,
                          .scale = PowerUpSettings().frostSize,
                          .build = BuildFrost};
  return t;
}

// The same kind of burst as the explosion, with its own colours and no added stars. It too removes
// its object once its particles, which last 0.7 seconds, are gone.
const Template& SwapPuffTemplate() {
  static const Template t{.name = "SwapPuff", .build = [](SceneObject& root) {
                            const PowerUpTuning& s = PowerUpSettings();
                            AddBurst(root, {s.swapParticles,
                                            s.swapLifetime,
                                            s.swapSpeed,
                                            0.25f,
                                            {0.75f, 0.55f, 1.0f, 1.0f},
                                            {1.0f, 1.0f, 1.0f, 0.0f},
                                            13});
                          }};
  return t;
}

const Template& TrailTemplate() {
  static const Template t{.name = "TeleportTrail", .build = BuildTrail};
  return t;
}

}  // namespace content
