/*
 * Stages a character's death from objects made in advance. AddDeathShows gives a character its
 * remains, a particle burst and a link to its view's shake, then hooks the show to the height
 * checker's onBeforeDestroy. When that fires, CharacterGone works out the cause from the last
 * position and dresses the remains while the character can still be read, then starts Play, which
 * sets off the burst, sound and shake and moves the remains until their time is up.
 */
#include "content/match/DeathShow.h"

#include <memory>
#include <string>

#include <fmt/format.h>

#include "content/audio/GameAudio.h"
#include "content/characters/CameraShake.h"
#include "content/characters/CharacterLooks.h"
#include "content/characters/CharacterTuning.h"
#include "content/match/MatchTuning.h"
#include "content/world/WorldTuning.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/match/HeighChecker.h"
#include "game/world/TerrainGenerator.h"
#include "game/world/Playfield.h"

using namespace engine;

namespace content {

namespace {

constexpr float kSinkStartDepth = 0.3f;  // a sinking character's feet below the surface when the show starts

// How each way of going looks: the burst, what is left of the character and how it moves.
struct CauseLook {
  int particles;
  float speed, size, spread;
  Color start, end;
  Vec3 gravity;
  Vec3 remainsScale;
  float sinkSpeed;  // units a second the remains go down (and speed up by `fallPull`)
  float fallPull;
  bool charred;
  const AudioEvent& sound;
};

// The four looks are built on the first call and keep references to their sounds in what Sounds()
// returned then, so that object must live as long as the looks are used. Play holds the returned
// reference across its waits, which works because the looks are static.
const CauseLook& LookOf(DeathCause cause) {
  const GameAudio& s = Sounds();
  static const CauseLook vehicle{18, 3.0f, 0.16f, 70.0f, {1.0f, 1.0f, 0.9f, 1.0f}, {1.0f, 0.9f, 0.4f, 0.0f},
                                 {0.0f, -6.0f, 0.0f}, {1.45f, 0.14f, 1.45f}, 0.0f, 0.0f, false, s.flattened};
  static const CauseLook water{26, 4.2f, 0.2f, 35.0f, {0.85f, 0.95f, 1.0f, 1.0f}, {0.35f, 0.65f, 1.0f, 0.0f},
                               {0.0f, -10.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.6f, 0.0f, false, s.sunk};
  static const CauseLook lava{24, 1.6f, 0.24f, 40.0f, {1.0f, 0.6f, 0.15f, 1.0f}, {0.15f, 0.12f, 0.12f, 0.0f},
                              {0.0f, 1.5f, 0.0f}, {1.0f, 0.85f, 1.0f}, 0.5f, 0.0f, true, s.burnt};
  static const CauseLook fall{12, 1.2f, 0.2f, 60.0f, {0.75f, 0.68f, 0.55f, 0.9f}, {0.75f, 0.68f, 0.55f, 0.0f},
                              {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, 12.0f, false, s.fell};
  switch (cause) {
    case DeathCause::Vehicle: return vehicle;
    case DeathCause::DeepWater: return water;
    case DeathCause::Lava: return lava;
    case DeathCause::Fall: break;
  }
  return fall;
}

const char* Told(DeathCause cause) {
  switch (cause) {
    case DeathCause::Vehicle: return "flattened by a vehicle";
    case DeathCause::DeepWater: return "sunk in deep water";
    case DeathCause::Lava: return "burnt by the lava";
    case DeathCause::Fall: break;
  }
  return "fell out of the world";
}

// One material shared by all burnt remains: changing its colors for one would change them for the
// others.
const std::shared_ptr<Material>& CharredMaterial() {
  static const std::shared_ptr<Material> charred = [] {
    auto m = Material::Make("Charred", {0.16f, 0.14f, 0.13f, 1.0f});
    m->SetColor(Material::kRedChannelColor, {0.22f, 0.16f, 0.14f, 1.0f});
    return m;
  }();
  return charred;
}

}  // namespace

DeathCause ClassifyDeath(Vec3 position, float heightLimit, float lavaFrontZ) {
  // Tested first, so height wins over the lava: a character at or above the limit counts as hit by
  // a vehicle even behind the front.
  if (position.y >= heightLimit) return DeathCause::Vehicle;
  // The lava reaches half a unit past its position: with the front at z 4, a character at 4.3 is
  // burnt and one at 4.5 is not.
  if (position.z < lavaFrontZ + 0.5f) return DeathCause::Lava;
  // Deep water is a cell turned into a trigger: the first cell met going down through the column.
  CastHit hit;
  const Vec3 above{position.x, kCellTop + 2.0f, position.z};
  // Starts at y 2.5 and travels 4 down, to -1.5. Triggers must be included, or a deep-water cell
  // would be passed through; a solid cell met first means the character did not sink.
  if (Physics::SphereCast(above, 0.1f, {0.0f, -1.0f, 0.0f}, hit, 4.0f, LayerBit(Playfield::Layer::Cells),
                          TriggerRule::Collide) &&
      hit.collider && hit.collider->IsTrigger()) {
    return DeathCause::DeepWater;
  }
  return DeathCause::Fall;
}

void DeathShow::CharacterGone() {
  // A scene being closed takes its characters too: that is no death to show.
  SceneObject* who = character.Get();
  // played_ makes this a single show, even if it is called again.
  if (!who || played_ || IsDestroyed() || Object().IsDestroyed()) return;
  const auto* checker = who->GetComponent<Velloran::HeighChecker>();
  const SceneObject* edge = lava.Get();
  const Vec3 at = who->transform.Position();
  // Without a checker the limit falls back to -0.2; without lava its front is put so far back that
  // no position in play lies behind it.
  cause_ = ClassifyDeath(at, checker ? checker->heighCheck : -0.2f, edge ? edge->transform.Position().z : -1e9f);
  played_ = true;
  Log::Info(fmt::format("{} {} at {:.1f}, {:.1f} after {:.2f} s", who->name, Told(cause_), at.x, at.z,
                        GetWorld().time.gameTime));
  // The remains wear the character's own paint (its skin and the match's crest), unless burnt.
  const auto* worn = who->GetComponentInChildren<SkinnedMeshRenderer>(true);
  SceneObject* left = remains.Get();
  if (left) {
    const Quat facing = who->transform.Rotation();
    // The character's origin is at the middle of its body and the remains stand on their feet, so
    // they go 0.3 lower: from a resting height of 0.8 to the cell top at 0.5.
    left->transform.SetPositionAndRotation(at - Vec3(0.0f, kBodySize * 0.5f, 0.0f), facing);
    if (auto* skin = left->GetComponentInChildren<SkinnedMeshRenderer>(true)) {
      if (LookOf(cause_).charred) {
        for (auto& m : skin->materials) m = CharredMaterial();
      } else if (worn) {
        skin->materials = worn->materials;
      }
    }
  }
  // The routine belongs to the show's own object, so it carries on after the character is
  // destroyed.
  StartRoutine(Play(cause_));
}

Routine DeathShow::Play(DeathCause cause) {
  const CauseLook& look = LookOf(cause);
  SceneObject* left = remains.Get();
  Vec3 at = left ? left->transform.Position() : Vec3(0.0f);
  // Gone under a surface by now: shown from the surface down, the burst on it.
  Vec3 burstAt = at;
  if (cause == DeathCause::DeepWater) {
    // By the time the checker fires the body may be well below, so its own height is dropped: the
    // feet start at 0.5 - 0.3 = 0.2 and the burst sits at 0.35, just under the cell tops.
    at.y = kCellTop - kSinkStartDepth;
    burstAt.y = kCellTop - 0.15f;
  } else if (cause == DeathCause::Lava) {
    at.y = kWorldTuning.lavaTopY - kSinkStartDepth;
    burstAt.y = kWorldTuning.lavaTopY + 0.1f;
  }
  if (ParticleSystem* p = burst.Get()) {
    // Set before Emit, so that the burst comes out with this cause's look.
    p->startSpeed = look.speed;
    p->startSize = look.size;
    p->spreadDegrees = look.spread;
    p->startColor = look.start;
    p->endColor = look.end;
    p->gravity = look.gravity;
    p->GetTransform().SetPosition(burstAt);
    p->Emit(look.particles);
  }
  look.sound.Post(Object());
  if (CameraShake* s = shake.Get()) s->Shake();
  // The burst, sound and shake need no remains, so they have already gone off by here.
  if (!left) co_return;
  left->transform.SetPosition(at);
  left->transform.SetLocalScale(look.remainsScale);
  left->SetActive(true);
  // A fall starts at 1 unit a second and gains 12 each second, so after half a second it moves at
  // about 7; water keeps to its steady 1.6, and a flattened character stays put.
  float elapsed = 0.0f, speed = look.sinkSpeed;
  Vec3 place = at;
  while (elapsed < match::kRemainsSeconds) {
    co_await NextFrame();
    const float dt = Time::UnscaledDeltaTime();
    elapsed += dt;
    speed += look.fallPull * dt;
    place.y -= speed * dt;
    // Fetched anew after each wait, since the remains may have been destroyed in the meantime.
    if (SceneObject* l = remains.Get()) l->transform.SetPosition(place);
  }
  if (SceneObject* l = remains.Get()) l->SetActive(false);
}

// Call once the characters, their views and the terrain exist: the virtual cameras and the lava
// are looked up here, once, and whatever is missing then stays an empty reference that the show
// does without.
void AddDeathShows(World& world, const std::vector<SceneObject*>& characters) {
  std::vector<VirtualCamera*> views;
  world.FindObjectsOfType(views);
  const auto* terrain = world.FindObjectOfType<Velloran::TerrainGenerator>();
  const Ref<SceneObject> lava = terrain ? terrain->lava : Ref<SceneObject>();
  for (std::size_t i = 0; i < characters.size(); ++i) {
    SceneObject* character = characters[i];
    auto* checker = character ? character->GetComponent<Velloran::HeighChecker>() : nullptr;
    // No checker means no onBeforeDestroy to hook, so such a character gets no show.
    if (!checker) continue;
    auto& root = world.CreateObject("DeathShow " + std::to_string(i + 1));
    auto& show = root.AddComponent<DeathShow>();
    show.character = *character;
    show.lava = lava;
    for (VirtualCamera* v : views) {
      if (v->Follow() == character) show.shake = v->Object().GetComponent<CameraShake>();
    }
    auto& remains = world.CreateObject("Remains", &root.transform);
    remains.layer = character->layer;
    // Skin 0 is a placeholder: CharacterGone puts on the character's own materials or the charred
    // one.
    AddCharacterLook(world, remains, 0);
    remains.SetActive(false);
    show.remains = remains;

    auto& burstObject = world.CreateObject("Burst", &root.transform);
    auto& particles = burstObject.AddComponent<ParticleSystem>();
    particles.unscaledTime = true;  // the game stands still once the last character is gone
    particles.looping = false;
    particles.playOnAwake = false;
    // The whole burst is emitted at once, so at 0.6 of the remains' time it is gone before they
    // are.
    particles.startLifetime = match::kRemainsSeconds * 0.6f;
    particles.endSizeFactor = 0.3f;
    particles.shapeRadius = 0.25f;
    // Room for the largest burst, the 26 of deep water.
    particles.maxParticles = 32;
    particles.randomSeed = 101 + static_cast<std::uint32_t>(i);
    particles.emission = {.enabled = false, .rateOverTime = 0.0f};
    burstObject.AddComponent<ParticleSystemRenderer>();
    show.burst = particles;
    // Holds a Ref rather than a pointer, because the show may be destroyed before the character
    // is.
    checker->onBeforeDestroy.Join([ref = Ref<DeathShow>(show)] {
      if (DeathShow* s = ref.Get()) s->CharacterGone();
    });
  }
}

}  // namespace content
