// The hopping character's frame (input step, ground contacts, sweep, hop
// routine, animator) and the input step alone, with the heap allocations of a
// steady frame (should be 0).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/BenchWorld.h"
#include "bench/AllocationCounter.h"
#include "engine/animation/Animation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/match/GroundDetector.h"
#include "game/match/HeighChecker.h"
#include "game/match/PlayerMovement.h"
#include "game/world/Playfield.h"

using namespace engine;

namespace {

std::unique_ptr<World> MakeWorld() { return std::make_unique<World>(bench::QuietWorldOptions()); }

void AddCharacter(World& world, int player, float x) {
  InputSystem& input = world.GetSubsystem<InputSystem>();
  InputAction& move = input.AddAction("Move" + std::to_string(player), player);
  move.AddBinding(InputBinding::Control("Bench/Move" + std::to_string(player)));
  SceneObject& o = world.CreateObject("Character");
  o.layer = Playfield::Layer::Characters;
  o.transform.SetPosition(Vec3(x, 0.8f, 0.0f));
  o.AddComponent<RigidBody>(RigidBodyDef{.interpolation = RigidBodyInterpolation::Interpolate});
  o.AddComponent<BoxCollider>(BoxColliderDef{.size = Vec3(0.6f)});
  o.AddComponent<Animator>().pose = [](Animator& a, float) { benchmark::DoNotOptimize(a.GetFloat("JumpTime")); };
  o.AddComponent<Velloran::GroundDetector>();
  o.AddComponent<Velloran::HeighChecker>();
  auto& pm = o.AddComponent<Velloran::PlayerMovement>();
  pm.moveAction = &move;
  pm.jumpDuration = 0.15f;
  pm.jumpHeightBehaviour = Curve::Polyline({{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}});
  pm.obstacleMask = LayerBit(Playfield::Layer::Obstacles);
  pm.jumpSfx = AudioEvent("Play_Jump");
  pm.stepsSfx = AudioEvent("Play_Steps");
}

// Two characters hopping left and right on a floor of 20 x 20 cells, a move every 15 frames.
void BM_TwoHoppingCharacters(benchmark::State& state) {
  auto world = MakeWorld();
  world->GetSubsystem<AudioEngine>().recorder.enabled = false;
  for (int z = -10; z < 10; ++z) {
    for (int x = Playfield::kFirstColumn; x <= Playfield::kLastColumn; ++x) {
      SceneObject& cell = world->CreateObject("cell");
      cell.layer = Playfield::Layer::Cells;
      cell.transform.SetPosition(Vec3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
      cell.AddComponent<BoxCollider>();
    }
  }
  AddCharacter(*world, 0, -3.0f);
  AddCharacter(*world, 1, 3.0f);
  InputSystem& input = world->GetSubsystem<InputSystem>();
  std::int64_t frames = 0;
  auto frame = [&] {
    if (frames % 15 == 0) {
      const Vec2 dir((frames / 15) % 2 == 0 ? 1.0f : -1.0f, 0.0f);
      input.QueueControlWrite("Bench/Move0", dir);
      input.QueueControlWrite("Bench/Move1", dir);
    }
    world->Frame(1.0 / 60.0);
    ++frames;
  };
  for (int i = 0; i < 120; ++i) frame();  // settle and warm the pools
  const auto before = bench::AllocationCount();
  const std::int64_t first = frames;
  for (auto _ : state) frame();
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                       static_cast<double>(std::max<std::int64_t>(1, frames - first));
}
BENCHMARK(BM_TwoHoppingCharacters);

// The input step alone: four actions, a key press and release and two control writes per frame.
void BM_InputStep(benchmark::State& state) {
  auto world = MakeWorld();
  InputSystem& input = world->GetSubsystem<InputSystem>();
  int performed = 0;
  for (int p = 0; p < 4; ++p) {
    InputAction& a = input.AddAction("Move" + std::to_string(p), p);
    a.AddBinding(InputBinding::Composite(Key::W, Key::S, Key::A, Key::D));
    a.AddBinding(InputBinding::StickDirection(GamepadStick::Left));
    a.AddBinding(InputBinding::Control("Bench/Move" + std::to_string(p)));
    a.performed.Join([&](const InputContext&) { ++performed; });
    a.Enable();
  }
  auto step = [&] {
    input.QueueKey(Key::W, true);
    input.QueueKey(Key::W, false);
    input.QueueControlWrite("Bench/Move2", Vec2(0.0f, 1.0f));
    input.QueueControlWrite("Bench/Move3", Vec2(1.0f, 0.0f));
    input.ProcessInput();
  };
  step();
  const auto before = bench::AllocationCount();
  std::int64_t steps = 0;
  for (auto _ : state) {
    step();
    ++steps;
  }
  benchmark::DoNotOptimize(performed);
  state.counters["allocs_per_step"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps ? steps : 1);
}
BENCHMARK(BM_InputStep);

// A replay that announces many pads, each with a button press: the time per
// pad stays flat as their number grows (a lookup by id, not a walk of the list).
void BM_ManyPads(benchmark::State& state) {
  const int pads = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = MakeWorld();
    InputSystem& input = world->GetSubsystem<InputSystem>();
    state.ResumeTiming();
    for (int id = 0; id < pads; ++id) {
      input.QueueGamepadAdded(id, "Pad");
      input.QueueGamepadButton(id, GamepadButton::South, true);
      input.QueueGamepadRemoved(id);
    }
    input.ProcessInput();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * pads);
}
BENCHMARK(BM_ManyPads)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
