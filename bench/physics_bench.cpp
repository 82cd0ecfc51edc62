// The physics of a world shaped like a match: 30 lanes of 34 cells (1,020 static
// cells), 300 static obstacles, 20 moving trigger boxes (traffic), 2 characters
// resting on the cells (interpolated, as the game makes them), each sweeping a
// sphere ahead at every step. One frame here is one physics step. Also: a step
// in which one lane moves 30 units ahead; and frames of 1/60 s (five steps in
// six frames) with both characters hopping, with and without interpolation;
// and the interpolation write alone.
// Each benchmark reports the heap allocations of a steady step (should be 0),
// those made through operator new and the heap blocks Bullet takes, and the
// blocks Bullet is handed (pairs made and dropped; served from its free lists).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "bench/BenchWorld.h"
#include "bench/AllocationCounter.h"
#include "content/world/LayerMatrix.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "game/world/Playfield.h"

using namespace engine;

namespace {

constexpr int kGround = Playfield::Layer::Cells, kObstacles = Playfield::Layer::Obstacles,
              kTraffic = Playfield::Layer::Vehicles, kPlayers = Playfield::Layer::Characters;
// A lane's cells run from x -16 to 17 around its x 0.
constexpr int kFirstCell = 1 - Playfield::kLaneWidth / 2;
constexpr int kLastCell = kFirstCell + Playfield::kLaneWidth - 1;

// Drives its object across its lane and back, as traffic does.
class Traffic : public Component {
 public:
  float speed = 4.0f;

 protected:
  void PhysicsStep() override {
    Transform& t = GetTransform();
    Vec3 p = t.Position();
    p.x += speed * Time::DeltaTime();
    if (p.x > kLastCell || p.x < kFirstCell) speed = -speed;
    t.SetPosition(p);
  }
};

// Looks one cell ahead at every step, as a character about to hop does.
class Looker : public Component {
 public:
  int blocked = 0;

 protected:
  void PhysicsStep() override {
    const Vec3 origin = GetTransform().Position();
    if (Physics::SphereCast(origin, 0.4f, {0, 0, 1}, 1.0f, LayerBit(kObstacles))) ++blocked;
  }
};

struct Match {
  std::unique_ptr<World> world;
  std::vector<Transform*> lanes;
  std::vector<SceneObject*> trees;
};

Match MakeMatch(RigidBodyInterpolation interpolation = RigidBodyInterpolation::Interpolate) {
  WorldOptions o = bench::QuietWorldOptions();
  o.frameTime = 0.02;
  Match m{std::make_unique<World>(o), {}};
  World& w = *m.world;
  content::ApplyLayerMatrix();
  RandomGenerator random;
  random.InitState(7);
  int obstacles = 0;
  for (int z = 0; z < 30; ++z) {
    SceneObject& lane = w.CreateObject("lane");
    lane.transform.SetPosition({0, 0, static_cast<float>(z)});
    m.lanes.push_back(&lane.transform);
    for (int x = kFirstCell; x <= kLastCell; ++x) {
      SceneObject& cell = w.CreateObject("cell", &lane.transform);
      cell.layer = kGround;
      cell.transform.SetLocalPosition({static_cast<float>(x), 0, 0});
      cell.AddComponent<BoxCollider>();
    }
    const bool road = z % 3 == 2;
    if (road && z / 3 < 10) {
      for (int v = 0; v < 2; ++v) {  // 20 vehicles on 10 roads
        SceneObject& car = w.CreateObject("car");
        car.layer = kTraffic;
        car.transform.SetPosition({static_cast<float>(-12 + 20 * v), 1, static_cast<float>(z)});
        car.AddComponent<BoxCollider>(BoxColliderDef{.size = {2, 1, 0.9f}, .isTrigger = true});
        car.AddComponent<Traffic>().speed = v ? 3.0f : -5.0f;
      }
    } else if (z != 1) {                                              // the start lane is clear
      for (int k = 0; k < 16 && obstacles < 300; ++k, ++obstacles) {  // trees and border trees
        SceneObject& tree = w.CreateObject("tree", &lane.transform);
        m.trees.push_back(&tree);
        tree.layer = kObstacles;
        tree.transform.SetLocalPosition(
            {static_cast<float>(random.Range(Playfield::kLeftBorderColumn, Playfield::kRightBorderColumn + 1)), 1, 0});
        tree.AddComponent<BoxCollider>(BoxColliderDef{.size = Vec3(0.8f)});
      }
    }
  }
  for (int p = 0; p < 2; ++p) {
    SceneObject& c = w.CreateObject("character");
    c.layer = kPlayers;
    c.transform.SetPosition({static_cast<float>(p * 3), 0.8f, 1});
    c.AddComponent<RigidBody>(
        RigidBodyDef{.constraints = Freeze::Rotation, .sleepThreshold = 0, .interpolation = interpolation});
    c.AddComponent<BoxCollider>(BoxColliderDef{.size = Vec3(0.6f)});
    c.AddComponent<Looker>();
  }
  if (obstacles != 300) throw std::logic_error("the match should hold 300 obstacles");
  w.RunFrames(100);  // settle: bodies at rest, the broadphase's static set built
  return m;
}

template <class F>
void Measure(benchmark::State& state, Match& m, F&& eachStep, double frameTime = 0.02) {
  const std::uint64_t steps0 = Physics::Current().StepCount();
  const auto before = bench::AllocationCount();
  const auto libraryBefore = PhysicsWorld::LibraryAllocationCount();
  const auto blocksBefore = PhysicsWorld::LibraryBlockCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    eachStep(frames);
    m.world->Frame(frameTime);
    ++frames;
  }
  const double n = static_cast<double>(frames ? frames : 1);
  state.counters["allocs_per_step"] = static_cast<double>(bench::AllocationCount() - before) / n;
  state.counters["bullet_allocs_per_step"] =
      static_cast<double>(PhysicsWorld::LibraryAllocationCount() - libraryBefore) / n;
  state.counters["bullet_blocks_per_step"] = static_cast<double>(PhysicsWorld::LibraryBlockCount() - blocksBefore) / n;
  state.counters["steps_per_frame"] = static_cast<double>(Physics::Current().StepCount() - steps0) / n;
}

void BM_MatchStep(benchmark::State& state) {
  Match m = MakeMatch();
  Measure(state, m, [](std::int64_t) {});
}
BENCHMARK(BM_MatchStep)->Name("Physics/match_step");

void BM_MatchStepMovingALane(benchmark::State& state) {
  Match m = MakeMatch();
  Transform& lane = *m.lanes[10];
  Measure(state, m, [&](std::int64_t frame) { lane.Translate({0, 0, frame % 2 ? -30.0f : 30.0f}); });
}
BENCHMARK(BM_MatchStepMovingALane)->Name("Physics/match_step_moving_a_lane_of_34_cells_by_30");

// A lane dressed again: its trees go back to their pool and come out elsewhere.
void BM_MatchStepRedressingALane(benchmark::State& state) {
  Match m = MakeMatch();
  std::vector<SceneObject*> trees(m.trees.begin(), m.trees.begin() + 16);
  Measure(state, m, [&](std::int64_t frame) {
    for (std::size_t i = 0; i < trees.size(); ++i) {
      trees[i]->SetActive(false);
      trees[i]->transform.SetLocalPosition({static_cast<float>((frame + static_cast<std::int64_t>(i)) % 20 - 9), 1, 0});
      trees[i]->SetActive(true);
    }
  });
}
BENCHMARK(BM_MatchStepRedressingALane)->Name("Physics/match_step_redressing_16_trees");

// A water lane dressed again: five of its cells become deep water (triggers) and
// the five of the previous dressing become solid ground again.
void BM_MatchStepSwitchingDeepWater(benchmark::State& state) {
  Match m = MakeMatch();
  Transform& lane = *m.lanes[12];
  std::vector<BoxCollider*> cells;
  for (int i = 0; i < 10; ++i) cells.push_back(lane.Child(4 + 2 * i).Object().GetComponent<BoxCollider>());
  Measure(state, m, [&](std::int64_t frame) {
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i]->SetTrigger((i + static_cast<std::size_t>(frame)) % 2 == 0);
  });
}
BENCHMARK(BM_MatchStepSwitchingDeepWater)->Name("Physics/match_step_switching_5_deep_water_cells");

// Frames of 1/60 s while both characters hop back and forth along a lane, a
// move request in every frame as a hop makes. Argument 1: interpolated bodies.
void BM_MatchFrameHopping(benchmark::State& state) {
  Match m = MakeMatch(state.range(0) ? RigidBodyInterpolation::Interpolate : RigidBodyInterpolation::None);
  std::vector<RigidBody*> bodies;
  m.world->FindObjectsOfType(bodies);
  Measure(
      state, m,
      [&](std::int64_t frame) {
        const float t = static_cast<float>(frame % 18) / 9.0f;  // 0.15 s there, 0.15 s back
        const float x = t <= 1.0f ? t : 2.0f - t;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
          bodies[i]->MovePosition({static_cast<float>(i * 3) + x, 0.8f + 0.5f * x * (1.0f - x), 1.0f});
        }
      },
      1.0 / 60.0);
}
BENCHMARK(BM_MatchFrameHopping)->Name("Physics/match_frame_at_60_hz_hopping")->ArgName("interpolated")->Arg(0)->Arg(1);

// The interpolation write alone: both characters shown at another share of a
// step at each call (a frame without a step does just this).
void BM_InterpolationWrite(benchmark::State& state) {
  Match m = MakeMatch();
  std::vector<RigidBody*> bodies;
  m.world->FindObjectsOfType(bodies);
  for (std::size_t i = 0; i < bodies.size(); ++i)
    bodies[i]->MovePosition({static_cast<float>(i * 3) + 0.5f, 1.0f, 1.0f});
  m.world->Frame(0.02);  // the last two steps' poses now differ
  PhysicsWorld& physics = Physics::Current();
  const auto before = bench::AllocationCount();
  std::int64_t calls = 0;
  for (auto _ : state) {
    m.world->time.fixedAccumulator = calls % 2 ? 0.005 : 0.015;
    physics.AfterPhysics();
    ++calls;
  }
  benchmark::DoNotOptimize(bodies[0]->GetTransform().Position());
  state.counters["allocs_per_call"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(calls ? calls : 1);
  state.counters["bodies"] = static_cast<double>(bodies.size());
}
BENCHMARK(BM_InterpolationWrite)->Name("Physics/interpolation_write_of_2_characters");

}  // namespace
