/*
 * Answers two movement events with effects: a refused move nudges the look forward and back with a
 * sound, and a landing throws up a burst of dust. AddCharacterReactions wires both up once; from
 * then on the events drive them, and the bump switches itself off when it has played out.
 */
#include "content/characters/CharacterReactions.h"

#include <cmath>
#include <numbers>

#include "content/audio/GameAudio.h"
#include "content/characters/CharacterLooks.h"
#include "content/characters/CharacterTuning.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/match/PlayerMovement.h"

namespace content {

void HopBump::Bump() {
  // A bump restarted midway keeps its first rest place: taking the leaned one would leave the look
  // shifted forward for good.
  if (!Enabled()) rest_ = GetTransform().LocalPosition();
  elapsed_ = 0.0f;
  bumpSfx.Post(Object());
  SetEnabled(true);
}

void HopBump::LateUpdate() {
  elapsed_ += engine::Time::DeltaTime();
  // Half a sine wave: t 0.5 gives the full kBumpDistance, and from 1 on the lean is 0, so the last
  // frame puts the look exactly back at rest_.
  const float t = elapsed_ / kBumpSeconds;
  // The character already faces the way it was refused: its look leans along its own forward.
  const float lean = t < 1.0f ? kBumpDistance * std::sin(std::numbers::pi_v<float> * t) : 0.0f;
  GetTransform().SetLocalPosition(rest_ + engine::Vec3(0.0f, 0.0f, lean));
  if (t >= 1.0f) SetEnabled(false);
}

void AddCharacterReactions(engine::World& world, engine::SceneObject& character) {
  auto* movement = character.GetComponent<Velloran::PlayerMovement>();
  engine::SceneObject* look = FindLook(character);
  if (!movement || !look) return;

  auto& bump = look->AddComponent<HopBump>();
  bump.bumpSfx = Sounds().bump;
  // Starts switched off, since Bump stores the rest place only when it finds the component
  // disabled.
  bump.SetEnabled(false);
  movement->onRefused.Join([ref = engine::Ref<HopBump>(bump)] {
    if (HopBump* b = ref.Get()) b->Bump();
  });

  auto& dustObject = world.CreateObject("Dust", &character.transform);
  dustObject.transform.SetLocalPosition({0.0f, -kBodySize * 0.5f + 0.05f, 0.0f});  // at the feet
  auto& dust = dustObject.AddComponent<engine::ParticleSystem>();
  dust.looping = false;
  dust.playOnAwake = false;
  dust.startLifetime = 0.35f;
  dust.startSpeed = 1.1f;
  dust.startSize = 0.14f;
  dust.endSizeFactor = 1.8f;
  dust.startColor = {0.93f, 0.90f, 0.82f, 0.75f};
  dust.endColor = {0.93f, 0.90f, 0.82f, 0.0f};
  dust.direction = {0.0f, 0.25f, 0.0f};
  dust.spreadDegrees = 85.0f;  // out along the ground, a little up
  dust.shapeRadius = 0.15f;
  dust.drag = 4.0f;
  // Room for three landings' bursts alive together.
  dust.maxParticles = kDustParticles * 3;
  dust.randomSeed = 7;
  dust.emission = {.enabled = false, .rateOverTime = 0.0f};
  dustObject.AddComponent<engine::ParticleSystemRenderer>();
  movement->onLanded.Join([ref = engine::Ref<engine::ParticleSystem>(dust)] {
    if (engine::ParticleSystem* d = ref.Get()) d->Emit(kDustParticles);
  });
}

}  // namespace content
