// Drawing at 1280x720 in an offscreen context (llvmpipe on a machine without
// a GPU): the content's playground and a match-sized scene (30 lanes of 34
// cells, trees, a character, a label; one and two cameras), per shadow
// quality, as frames per second with the world's frame included; and the
// headless per-frame cost of the render system (camera brains, particles,
// visibility of 1,020 cells), and a skinned character's pose, still and
// moving. Steady frames should allocate nothing.
//
// Frame rates swing with the load of a shared machine; instructions do not.
// Run under callgrind, DrawCallgrind counts three drawn frames of the
// two-player world (after the same warm-up), the rasteriser's threads too:
//   LP_NUM_THREADS=2 valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes
//     --callgrind-out-file=cg.%p build/release/bench/render_bench --benchmark_filter=DrawCallgrind/1
// (1: low shadows, 0: off); each thread's file then holds its share in its "totals" line.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include "bench/BenchWorld.h"
#include "bench/Callgrind.h"

#include <filesystem>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "content/Content.h"
#include "content/Playground.h"
#include "engine/core/Core.h"
#include "engine/render/Render.h"
#include "engine/render/gl/Gl.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

// Processor time of the whole process so far (every thread: the rasteriser's too), in ms.
double ProcessCpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](timeval t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

gl::OffscreenContext* Context() {
  static std::string reason;
  static gl::OffscreenContext* context = gl::OffscreenContext::Create(kWidth, kHeight, reason).release();
  return context;
}

std::unique_ptr<World> MakeWorld() {
  WorldOptions o = bench::QuietWorldOptions();
  auto world = std::make_unique<World>(o);
  world->screen.SetSize(kWidth, kHeight);
  return world;
}

// A match-sized world: 30 lanes of 34 cells in two greens and road grey, two
// trees a lane, a character followed by one camera per player, a label.
void BuildMatchScene(World& world, int players) {
  const auto grass = MeshBuilder().Box({0, 0, 0}, Vec3(1), {0.55f, 0.8f, 0.36f, 1}).Build("Grass");
  const auto road = MeshBuilder()
                        .Box({0, 0, 0}, Vec3(1), {0.3f, 0.31f, 0.34f, 1})
                        .Box({0, 0.5f, 0}, {0.4f, 0.02f, 0.08f}, {0.9f, 0.9f, 0.85f, 1})
                        .Build("Road");
  const auto tree = MeshBuilder()
                        .Box({0, 0.25f, 0}, {0.3f, 0.5f, 0.3f}, {0.48f, 0.32f, 0.2f, 1})
                        .Box({0, 0.75f, 0}, {0.8f, 0.5f, 0.8f}, {0.24f, 0.56f, 0.24f, 1})
                        .Build("Tree");
  const auto body = MeshBuilder().Box({0, 0, 0}, Vec3(0.6f), {1, 0, 0, 1}).Build("Body");
  const auto material = Material::Make("Shared");
  material->SetColor(Material::kRedChannelColor, {0.24f, 0.5f, 0.88f, 1});
  auto place = [&](const char* name, Vec3 at, const std::shared_ptr<Mesh>& mesh) -> SceneObject& {
    SceneObject& o = world.CreateObject(name);
    o.transform.SetPosition(at);
    o.AddComponent<MeshHolder>(mesh);
    o.AddComponent<MeshRenderer>(material);
    return o;
  };
  for (int z = -5; z < 25; ++z) {
    const bool isRoad = z % 3 == 1;
    for (int x = -16; x <= 17; ++x) {
      place("Cell", {x, 0, z}, isRoad ? road : grass).GetComponent<MeshRenderer>()->castShadows = false;
    }
    if (!isRoad) {
      place("Tree", {-10, 0.5f, z}, tree);
      place("Tree", {11, 0.5f, z}, tree);
    }
  }
  SceneObject& sun = world.CreateObject("Sun");
  sun.transform.SetRotation(LookRotation(DirectionalLight::DefaultDirection()));
  sun.AddComponent<DirectionalLight>();
  for (int p = 0; p < players; ++p) {
    SceneObject& character = place("Player", {p * 3.0f, 0.8f, 0}, body);
    SceneObject& v = world.CreateObject("Follow");
    v.layer = 20 + p;
    v.transform.SetRotation(LookRotation(glm::normalize(Vec3(-0.25f, -0.8f, 0.55f))));
    auto& vcam = v.AddComponent<VirtualCamera>();
    vcam.follow = character;
    vcam.followOffset = {1.8f, 6.0f, -4.0f};
    SceneObject& c = world.CreateObject("Camera");
    auto& camera = c.AddComponent<Camera>();
    camera.rect = players == 1 ? Rect{0, 0, 1, 1} : Rect{p * 0.5f, 0, 0.5f, 1};
    camera.cullingMask = ~(1u << (21 - p));
    c.AddComponent<CameraBrain>();
  }
  SceneObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<Canvas>().referenceResolution = {1280, 720};
  SceneObject& label = world.CreateObject("Label", &canvas.transform);
  auto& rect = label.AddComponent<RectTransform>();
  rect.SetAnchors({0.5f, 1}, {0.5f, 1});
  rect.pivot = {0.5f, 1};
  rect.sizeDelta = {900, 60};
  label.AddComponent<TextLabel>().SetText("<b>Score</b> 42");
}

void RunDrawing(benchmark::State& state, World& world) {
  gl::OffscreenContext* context = Context();
  if (!context) {
    state.SkipWithError("no GL context can be made here");
    return;
  }
  context->MakeCurrent();
  gl::RendererSettings settings;
  settings.shadows = static_cast<gl::ShadowQuality>(state.range(0));
  gl::GlRenderer renderer(settings);
  auto frame = [&] {
    world.Frame(1.0 / 60.0);
    renderer.Render(world, kWidth, kHeight);
    glFinish();
  };
  for (int i = 0; i < 5; ++i) frame();  // warm: uploads, atlases, pools
  const std::uint64_t before = bench::AllocationCount();
  const double cpuBefore = ProcessCpuMs();
  std::int64_t frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  // Less swayed by a busy machine than the frame rate: what a frame costs all threads together.
  state.counters["cpu_ms/frame"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(frames > 0 ? frames : 1);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames > 0 ? frames : 1);
  state.counters["draws"] = renderer.Stats().drawCalls;
  state.counters["instances"] = renderer.Stats().instances;
}

void BM_DrawPlayground(benchmark::State& state) {
  auto world = MakeWorld();
  content::RegisterPlayground(*world);
  world->OpenScene("Playground");
  RunDrawing(state, *world);
  world->Shutdown();
}

void BM_DrawMatchScene(benchmark::State& state) {
  auto world = MakeWorld();
  BuildMatchScene(*world, static_cast<int>(state.range(1)));
  RunDrawing(state, *world);
  world->Shutdown();
}

// The real two-player world ("Gameplay-Multi", split screen), after a second of play.
std::unique_ptr<World> MakeGameplayMulti() {
  auto world = MakeWorld();
  world->random.InitState(7);
  content::RegisterAll(*world);
  world->OpenScene("Gameplay-Multi");
  world->RunFrames(60);
  return world;
}

void BM_DrawGameplayMulti(benchmark::State& state) {
  auto world = MakeGameplayMulti();
  RunDrawing(state, *world);
  world->Shutdown();
}

// Three frames of the same world drawn after the same warm-up, for callgrind (see the top).
void BM_DrawCallgrind(benchmark::State& state) {
  gl::OffscreenContext* context = Context();
  if (!context) {
    state.SkipWithError("no GL context can be made here");
    return;
  }
  for (auto _ : state) {
    auto world = MakeGameplayMulti();
    context->MakeCurrent();
    gl::RendererSettings settings;
    settings.shadows = static_cast<gl::ShadowQuality>(state.range(0));
    gl::GlRenderer renderer(settings);
    auto frame = [&] {
      world->Frame(1.0 / 60.0);
      renderer.Render(*world, kWidth, kHeight);
      glFinish();
    };
    for (int i = 0; i < 5; ++i) frame();
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < 3; ++i) frame();
    CALLGRIND_DUMP_STATS_AT("three drawn frames");
    CALLGRIND_STOP_INSTRUMENTATION;
    world->Shutdown();
  }
}

// The headless part: brains, particles and the visibility test of every renderer.
void BM_RenderSystemFrame(benchmark::State& state) {
  auto world = MakeWorld();
  BuildMatchScene(*world, 2);
  world->RunFrames(2);
  RenderSystem& rs = RenderSystem::Of(*world);
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    rs.LateFrame();
    rs.Visibility();
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["renderers"] = static_cast<double>(rs.Renderers().size());
  world->Shutdown();
}

// A skinned character's pose per frame: one standing still (a check of its 12
// bones, nothing baked) and one whose arm swings (baked every frame).
void BM_SkinnedPose(benchmark::State& state) {
  auto world = MakeWorld();
  constexpr int kBones = 12;
  MeshBuilder builder;
  for (int b = 0; b < kBones; ++b)
    builder.SetBone(b).Box({0, 0.2f * static_cast<float>(b), 0}, Vec3(0.2f), Color::White());
  SceneObject& character = world->CreateObject("Character");
  auto& skin = character.AddComponent<SkinnedMeshRenderer>();
  skin.sharedMesh = builder.Build("Character");
  for (int b = 0; b < kBones; ++b) skin.bones.push_back(world->CreateObject("Bone", &character.transform));
  SceneObject& arm = *skin.bones.back().Get();
  const bool moving = state.range(0) != 0;
  float angle = 0.0f;
  skin.CurrentPose();
  const std::uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    ++world->time.frameCount;
    if (moving) arm.transform.SetLocalRotation(EulerDegrees(0, 0, angle += 1.0f));
    benchmark::DoNotOptimize(skin.CurrentPose().Version());
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  world->Shutdown();
}

}  // namespace

BENCHMARK(BM_SkinnedPose)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Shadow quality: 0 off, 1 low, 2 medium, 3 high.
BENCHMARK(BM_DrawPlayground)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawMatchScene)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({3, 1})
    ->Args({2, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_DrawGameplayMulti)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawCallgrind)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderSystemFrame)->Unit(benchmark::kMicrosecond);
