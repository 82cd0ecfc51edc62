// The power-ups' share of a frame: two real characters hopping on a floor,
// with and without an ink darkening player 2's view and a teleport trail
// emitting behind player 1 (the effects whose work recurs every frame; a slow
// motion's countdown is one routine resume and would make the frame cheaper
// by slowing the physics), and the trail's snapshot of the character's pose
// on its own. Each reports the heap allocations of a steady frame (should be 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchWorld.h"
#include "bench/AllocationCounter.h"
#include "content/audio/GameAudio.h"
#include "content/characters/Character.h"
#include "content/characters/CharacterLooks.h"
#include "content/characters/PlayerCamera.h"
#include "content/characters/PlayerInput.h"
#include "content/powerups/PowerUps.h"
#include "content/ui/UiResources.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Render.h"
#include "game/powerups/EffectBehaviorComponent.h"
#include "game/powerups/InkBehavior.h"
#include "game/powerups/ShurikenBakedMeshEmitter.h"
#include "game/world/Playfield.h"

using namespace engine;

namespace {

std::unique_ptr<World> MakeWorld() { return std::make_unique<World>(bench::QuietWorldOptions()); }

struct Match {
  std::unique_ptr<World> world = MakeWorld();
  SceneObject* players[2] = {nullptr, nullptr};
};

void BuildMatch(Match& m) {
  World& world = *m.world;
  content::RegisterAudio(world);
  content::RegisterUiResources(world);
  world.GetSubsystem<AudioEngine>().recorder.enabled = false;
  world.Build([&] {
    for (int z = -10; z < 10; ++z) {
      for (int x = Playfield::kFirstColumn; x <= Playfield::kLastColumn; ++x) {
        SceneObject& cell = world.CreateObject("cell");
        cell.layer = Playfield::Layer::Cells;
        cell.transform.SetPosition(Vec3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
        cell.AddComponent<BoxCollider>();
      }
    }
    for (int p = 0; p < 2; ++p) {
      m.players[p] = &content::BuildCharacter(world, {.player = p, .players = 2, .skin = p});
      content::BuildPlayerView(world, *m.players[p], p, 2);
    }
  });
}

void Give(SceneObject& player, const Velloran::EffectBehavior& effect) {
  player.AddComponent<Velloran::EffectBehaviorComponent>().SetBehavior(effect.Clone());
}

// Effects that last the whole run, so every measured frame carries their work.
void StartEffects(Match& m) {
  Velloran::InkBehavior ink("Ink");
  ink.effectDuration = 1e9f;
  Give(*m.players[0], ink);
  SceneObject& trail = m.world->Instantiate(content::TrailTemplate(), &m.players[0]->transform);
  auto* emitter = trail.GetComponent<Velloran::ShurikenBakedMeshEmitter>();
  emitter->SetSkin(m.players[0]->GetComponentInChildren<SkinnedMeshRenderer>());
  emitter->SetEmit(true);
}

void BM_MatchFrame(benchmark::State& state) {
  Match m;
  BuildMatch(m);
  if (state.range(0)) StartEffects(m);
  InputSystem& input = m.world->GetSubsystem<InputSystem>();
  std::int64_t frames = 0;
  auto frame = [&] {
    if (frames % 15 == 0) {
      const Vec2 dir((frames / 15) % 2 == 0 ? 1.0f : -1.0f, 0.0f);
      input.QueueControlWrite(content::kSwipeControlPaths[0], dir);
      input.QueueControlWrite(content::kSwipeControlPaths[1], dir);
    }
    m.world->Frame(1.0 / 60.0);
    ++frames;
  };
  for (int i = 0; i < 240; ++i) frame();  // settle, fill the trail and warm the pools
  const auto before = bench::AllocationCount();
  const std::int64_t first = frames;
  for (auto _ : state) frame();
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                       static_cast<double>(std::max<std::int64_t>(1, frames - first));
}
BENCHMARK(BM_MatchFrame)->ArgName("effects")->Arg(0)->Arg(1);

// One snapshot of the real character's pose into the trail's mesh.
void BM_TrailSnapshot(benchmark::State& state) {
  auto world = MakeWorld();
  SceneObject* skin = nullptr;
  world->Build([&] {
    SceneObject& character = world->CreateObject("Character");
    skin = &content::AddCharacterLook(*world, character, 0);
  });
  const auto* renderer = skin->GetComponent<SkinnedMeshRenderer>();
  Mesh baked("Baked");
  renderer->BakeMesh(baked);
  const auto before = bench::AllocationCount();
  std::int64_t bakes = 0;
  for (auto _ : state) {
    renderer->BakeMesh(baked);
    benchmark::DoNotOptimize(baked.positions.data());
    ++bakes;
  }
  state.counters["vertices"] = baked.VertexCount();
  state.counters["allocs_per_snapshot"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(std::max<std::int64_t>(1, bakes));
}
BENCHMARK(BM_TrailSnapshot);

}  // namespace
