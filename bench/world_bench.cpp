// The "Gameplay-Multi" scene (the ring of 30 lanes of 34 cells, the spawners'
// 330 obstacles, the traffic, pickups, two characters with their cameras),
// with both characters hopping forward through the real input queue: keys
// queued as a keyboard would send them. Frames are sorted by what happened in
// them: steady (nothing laid, nothing made), recycle (a lane laid), other (a
// pickup's effect, a toast). Run under callgrind the same frames are counted
// in instructions:
//   valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=cg.%p
//     build/release/bench/world_bench --benchmark_filter=Callgrind/1 (/0: the world alone)
// which dumps one profile per frame named by its kind (steady, recycle, other)
// and by the lanes laid so far: the opening stretch, then a ring of every kind
// of lane (after some 40 lanes), then the same 1,000 lanes later. Sum them with
//   for f in cg.*.*; do echo $(grep -m1 Trigger $f | sed 's/.*: //') $(grep -m1 totals $f | cut -d' ' -f2); done
//
// The characters are kept in play so that every run measures the same kind of
// frame: they carry no "Player" tag (traffic passes through them, with its
// trigger reports), and one that drops through deep water or off the back edge
// is put back on a lane behind it.
#include <benchmark/benchmark.h>
#include "bench/Callgrind.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "content/Content.h"
#include "content/audio/GameAudio.h"
#include "content/characters/Character.h"
#include "content/characters/PlayerCamera.h"
#include "content/powerups/PowerUps.h"
#include "content/world/LayerMatrix.h"
#include "content/world/WorldContent.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"
#include "game/match/HeighChecker.h"
#include "game/match/PlayerMovement.h"
#include "game/world/TerrainGenerator.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kPressEvery = 12;  // frames between two presses of one player: a hop, then a rest

enum class FrameKind { Steady, Recycle, Other };

class Match {
 public:
  // The real "Gameplay-Multi" scene, or a world of the same shape built here (the
  // world, two characters and their views, no match manager, score board or music).
  explicit Match(bool realScene) {
    WorldOptions o;
    o.dataDir = std::filesystem::temp_directory_path() / "lanehop-world-bench";
    o.echoLog = false;
    o.seed = 7;
    world_ = std::make_unique<World>(o);
    World& w = *world_;
    w.GetSubsystem<AudioEngine>().recorder.enabled = false;
    content::RegisterAll(w);
    if (realScene) {
      w.OpenScene("Gameplay-Multi");
      w.Frame(kFrame);  // the match manager counts its players before the first frame
      std::vector<SceneObject*> found;
      w.FindAllWithTag("Player", found);
      for (std::size_t p = 0; p < found.size() && p < 2; ++p) players_[p] = found[p];
    } else {
      w.Build([&] {
        content::ApplyLayerMatrix();
        AudioEngine::Current().LoadBank(content::Sounds().bank);
        content::BuildWorld(w, {.pickupTemplate = &content::PickupTemplate()});
        SceneObject& sun = w.CreateObject("Sun");
        sun.transform.SetRotation(LookRotation(glm::normalize(Vec3(0.45f, -1.0f, 0.5f))));
        sun.AddComponent<DirectionalLight>();
        for (int p = 0; p < 2; ++p) {
          SceneObject& c = content::BuildCharacter(w, {.player = p, .players = 2, .skin = p});
          content::BuildPlayerView(w, c, p, 2);
          players_[p] = c;
        }
      });
    }
    for (auto& ref : players_) {
      if (!ref.Get()) continue;
      ref->tag = "Untagged";
      ref->GetComponent<Velloran::HeighChecker>()->heighCheck = -1.0e6f;
    }
    join_ = Velloran::TerrainGenerator::OnTileChange.Join([this](SceneObject&) { ++laid_; });
    generator_ = w.FindObjectOfType<Velloran::TerrainGenerator>();
  }
  ~Match() { Velloran::TerrainGenerator::OnTileChange.Leave(join_); }

  // One frame of play: the scripted keys, then the world's frame.
  FrameKind Frame() {
    Press();
    const int laid = laid_;
    const std::size_t objects = world_->ObjectCount();
    world_->Frame(kFrame);
    ++frame_;
    if (laid_ != laid) return FrameKind::Recycle;
    return world_->ObjectCount() == objects ? FrameKind::Steady : FrameKind::Other;
  }
  int LanesLaid() const { return laid_; }
  World& GetWorld() { return *world_; }

  // Lays lanes without play, one a frame as hops far ahead would, and brings the
  // characters along to the new front.
  void FastForward(int lanes) {
    const int target = laid_ + lanes;
    while (laid_ < target) {
      const int front = static_cast<int>(generator_->currentPosition.z);
      Velloran::PlayerMovement::OnJump.Raise(front - generator_->maxTerrainCount / 2 + 1);
      world_->Frame(kFrame);
    }
    const float z = generator_->currentPosition.z - static_cast<float>(generator_->maxTerrainCount / 2) - 2.0f;
    for (int p = 0; p < 2; ++p) Place(p, {p == 0 ? -1.0f : 2.0f, 1.2f, z});
  }

 private:
  static constexpr Key kForward[2] = {Key::W, Key::Up};
  static constexpr Key kLeft[2] = {Key::A, Key::Left};
  static constexpr Key kRight[2] = {Key::D, Key::Right};

  void Place(int p, Vec3 at) {
    SceneObject* c = players_[p].Get();
    if (RigidBody* body = c ? c->GetComponent<RigidBody>() : nullptr) body->MovePosition(at);
  }

  // Forward while it gets ahead; when a tree stands in the way, a step aside (the same
  // side until the playfield's edge), then forward again.
  void Press() {
    InputSystem& input = world_->GetSubsystem<InputSystem>();
    for (int p = 0; p < 2; ++p) {
      SceneObject* c = players_[p].Get();
      if (!c) continue;
      const int phase = (frame_ + p * kPressEvery / 2) % kPressEvery;
      if (phase == 1) input.QueueKey(held_[p], false);
      if (phase != 0) continue;
      const Vec3 at = c->GetComponent<RigidBody>()->Position();
      if (at.y < -1.0f) {  // dropped through: back onto a lane behind
        Place(p, {std::round(at.x), 1.2f, std::round(at.z) - 1.0f});
        continue;
      }
      const float z = std::round(at.z);
      if (held_[p] == kForward[p] && z <= lastZ_[p]) {
        if (at.x <= -8.0f) side_[p] = 1;
        if (at.x >= 9.0f) side_[p] = -1;
        held_[p] = side_[p] > 0 ? kRight[p] : kLeft[p];
      } else {
        held_[p] = kForward[p];
      }
      lastZ_[p] = z;
      input.QueueKey(held_[p], true);
    }
  }

  std::unique_ptr<World> world_;
  Ref<SceneObject> players_[2];
  Key held_[2] = {Key::W, Key::Up};
  float lastZ_[2] = {-1.0f, -1.0f};
  int side_[2] = {1, -1};
  Velloran::TerrainGenerator* generator_ = nullptr;  // lives as long as the world
  ListenerId join_ = 0;
  int laid_ = 0;
  int frame_ = 0;
};

struct Bucket {
  double seconds = 0.0;
  std::uint64_t allocations = 0;
  int frames = 0;
};

void Measure(benchmark::State& state, int fastForwardLanes, bool realScene = true) {
  Match match(realScene);
  for (int i = 0; i < 300; ++i) match.Frame();  // settle, warm the pools and the routine frames
  if (fastForwardLanes > 0) match.FastForward(fastForwardLanes);
  for (int i = 0; i < 60; ++i) match.Frame();
  Bucket buckets[3];
  for (auto _ : state) {
    const auto allocations = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    const FrameKind kind = match.Frame();
    const auto end = std::chrono::steady_clock::now();
    Bucket& b = buckets[static_cast<int>(kind)];
    b.seconds += std::chrono::duration<double>(end - start).count();
    b.allocations += bench::AllocationCount() - allocations;
    ++b.frames;
  }
  const char* names[3] = {"steady", "recycle", "other"};
  for (int k = 0; k < 3; ++k) {
    const double n = std::max(1, buckets[k].frames);
    state.counters[std::string(names[k]) + "_us"] = buckets[k].seconds * 1e6 / n;
    state.counters[std::string(names[k]) + "_allocs"] = static_cast<double>(buckets[k].allocations) / n;
    state.counters[std::string(names[k]) + "_frames"] = buckets[k].frames;
  }
  state.counters["lanes"] = match.LanesLaid();
}

void BM_MatchFrame(benchmark::State& state) { Measure(state, 0); }
BENCHMARK(BM_MatchFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The world alone, without the match's manager, score board, music and screens.
void BM_WorldOnlyFrame(benchmark::State& state) { Measure(state, 40, false); }
BENCHMARK(BM_WorldOnlyFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Once the opening grass has gone round: a ring of lanes of every kind.
void BM_MatchFrameAfter40Lanes(benchmark::State& state) { Measure(state, 40); }
BENCHMARK(BM_MatchFrameAfter40Lanes)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The same after 1,000 lanes more: nothing may have grown.
void BM_MatchFrameAfter1040Lanes(benchmark::State& state) { Measure(state, 1040); }
BENCHMARK(BM_MatchFrameAfter1040Lanes)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The render data of the real scene's frame for its two cameras: the brains,
// the particles, the visibility test (by lane group) and each camera's screen
// effects, run again after a frame of play.
void BM_RenderDataFrame(benchmark::State& state) {
  Match match(true);
  for (int i = 0; i < 300; ++i) match.Frame();
  RenderSystem& rs = RenderSystem::Of(match.GetWorld());
  const auto allocations = bench::AllocationCount();
  for (auto _ : state) {
    rs.LateFrame();
    rs.Visibility();
    for (const Camera* camera : rs.Cameras()) benchmark::DoNotOptimize(rs.EffectsFor(*camera));
  }
  state.counters["allocs/frame"] = static_cast<double>(bench::AllocationCount() - allocations) /
                                   static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_RenderDataFrame)->Unit(benchmark::kMicrosecond);

// Under callgrind: one profile per frame, named by its kind and the lanes laid so far.
void Profile(Match& match, int frames) {
  char label[64];
  for (int i = 0; i < frames; ++i) {
    CALLGRIND_ZERO_STATS;
    CALLGRIND_START_INSTRUMENTATION;
    const FrameKind kind = match.Frame();
    CALLGRIND_STOP_INSTRUMENTATION;
    const char* name = kind == FrameKind::Steady ? "steady" : kind == FrameKind::Recycle ? "recycle" : "other";
    std::snprintf(label, sizeof label, "%s-after-%d", name, match.LanesLaid());
    CALLGRIND_DUMP_STATS_AT(label);
  }
}

// Argument 1: the real scene; 0: the world alone.
void BM_Callgrind(benchmark::State& state) {
  for (auto _ : state) {
    Match match(state.range(0) != 0);
    for (int i = 0; i < 300; ++i) match.Frame();
    Profile(match, 60);  // the opening stretch
    match.FastForward(40);
    for (int i = 0; i < 60; ++i) match.Frame();
    Profile(match, 120);  // a ring of every kind of lane
    match.FastForward(1000);
    for (int i = 0; i < 60; ++i) match.Frame();
    Profile(match, 120);  // 1,000 lanes later
  }
}
BENCHMARK(BM_Callgrind)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
