#pragma once
// A character's small answers to what it does, for the looks and the ears
// alone (nothing here touches the game's rules or its random draws): a puff
// of dust at each landing, and a bump when a hop is refused by a tree or the
// playfield's edge (the look nudges the way it was refused and comes back,
// with a soft knock).
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class World;
}  // namespace engine

namespace content {

inline constexpr float kBumpSeconds = 0.14f;
inline constexpr float kBumpDistance = 0.12f;  // how far the look leans into what refused it
inline constexpr int kDustParticles = 6;

// The bump, on a character's look: switched off between bumps, so it costs no frame.
class HopBump final : public engine::Component {
 public:
  engine::AudioEvent bumpSfx;

  void Bump();
  bool Bumping() const { return Enabled(); }

 protected:
  void LateUpdate() override;

 private:
  engine::Vec3 rest_{0.0f};
  float elapsed_ = 0.0f;
};

// Adds the dust and the bump to a gameplay character built by BuildCharacter.
void AddCharacterReactions(engine::World& world, engine::SceneObject& character);

}  // namespace content
