#pragma once
// Particle systems, simulated during the late stage of each frame on game time
// (or on real time when `unscaledTime` is set: an effect that plays on while
// the game stands still) with a random generator of their own (seeded by
// `randomSeed`), so that they never disturb the game's random sequence and a
// run repeats exactly.
//
// The emission switch (`emission.enabled`) starts and stops the flow of new
// particles; those alive live out their lifetime. Particles are kept in a
// pool of `maxParticles`, made once: steady emission allocates nothing.
// A ParticleSystemRenderer on the same object draws them, as camera-facing
// quads or each with the renderer's current mesh.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SimulationSpace { Local, World };

struct Particle {
  Vec3 position{0.0f};  // in the simulation space
  Vec3 velocity{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // the emitter's rotation at birth (mesh particles)
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 1.0f;
  Color color = Color::White();  // current colour, start to end over the lifetime
};

struct ParticleEmission {
  bool enabled = true;         // the emission switch
  float rateOverTime = 10.0f;  // particles per second of game time
  float rateOverDistance = 0;  // particles per unit the emitter moves (world space)
  int burstCount = 0;          // particles emitted at once when the system plays
};

class ParticleSystem : public Component {
 public:
  // Authored settings.
  float duration = 5.0f;  // length of one cycle; a system that does not loop stops emitting after it
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 1.0f;
  float startSpeed = 1.0f;
  float startSize = 0.2f;
  float endSizeFactor = 1.0f;  // size at the end of life, times the start size
  Color startColor = Color::White();
  Color endColor = Color::White();   // colour at the end of life
  Vec3 direction{0.0f, 1.0f, 0.0f};  // emission direction in object space
  float spreadDegrees = 25.0f;       // cone half-angle around it
  float shapeRadius = 0.0f;          // particles start within this sphere
  Vec3 gravity{0.0f};
  float drag = 0.0f;  // fraction of velocity lost per second
  SimulationSpace simulationSpace = SimulationSpace::World;
  int maxParticles = 100;
  std::uint32_t randomSeed = 1;
  bool unscaledTime = false;  // simulated on real time, unaffected by the time scale
  ParticleEmission emission;

  void Play();
  void Stop(bool clear = false);  // stops emitting; alive particles finish unless cleared
  void Clear();
  void Emit(int count);
  bool IsPlaying() const { return playing_ || autoPlay_; }
  bool IsAlive() const { return playing_ || count_ > 0; }
  int ParticleCount() const { return count_; }
  std::span<const Particle> Particles() const { return {particles_.data(), static_cast<std::size_t>(count_)}; }
  // Particle positions are in world space, or relative to this object (Local).
  bool SimulatesInWorld() const { return simulationSpace == SimulationSpace::World; }

  // Advances by `dt` seconds; the RenderSystem calls it each frame with game time.
  void Simulate(float dt);

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class RenderSystem;
  void EnsurePool();
  void Spawn(Vec3 origin, Quat rotation);

  std::vector<Particle> particles_;
  int count_ = 0;
  bool playing_ = false;
  bool autoPlay_ = false;  // playOnAwake: play at the next step
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  Vec3 lastPosition_{0.0f};
  bool hasLastPosition_ = false;
  RandomGenerator random_;
  int slot_ = -1;
};

enum class ParticleRenderMode { Billboard, Mesh };

// Draws the particles of the ParticleSystem on the same object.
class ParticleSystemRenderer : public Renderer {
 public:
  ParticleSystemRenderer() : Renderer(RendererKind::Particles) { castShadows = false; }

  ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
  std::shared_ptr<Mesh> mesh;  // every particle is drawn with it in Mesh mode

  ParticleSystem* System() const;
  bool WorldBounds(Bounds& out) const override;

 private:
  mutable Ref<ParticleSystem> system_;
};

}  // namespace engine
