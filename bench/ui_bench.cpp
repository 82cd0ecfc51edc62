// The UI's frame: a menu-sized tree laid out and listed for drawing, a score
// label rewritten every frame, a pointer dragging a slider, and a timeline
// playing; the same with hidden pop-up panels beside a score label, as in a
// match; and the layout pass of the real "Gameplay-Multi" scene alone.
// Reports the heap allocations per frame (should be 0).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "bench/AllocationCounter.h"
#include "content/Content.h"
#include "engine/audio/Audio.h"
#include "engine/core/Core.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

void BM_UiFrame(benchmark::State& state) {
  const int panels = static_cast<int>(state.range(0));
  WorldOptions o;
  o.dataDir = std::filesystem::temp_directory_path() / "lanehop-bench";
  o.echoLog = false;
  World world(o);
  world.screen.SetSize(1920, 1080);

  SceneObject& root = world.CreateObject("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().referenceResolution = {1920, 1080};
  TextLabel* score = nullptr;
  for (int i = 0; i < panels; ++i) {
    SceneObject& panel = world.CreateObject("Panel", &root.transform);
    auto& r = panel.AddComponent<RectTransform>();
    r.SetAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
    panel.AddComponent<CanvasGroup>();
    panel.AddComponent<Image>();
    for (int k = 0; k < 4; ++k) {
      SceneObject& item = world.CreateObject("Item", &panel.transform);
      auto& ir = item.AddComponent<RectTransform>();
      ir.anchoredPosition = {0.0f, -100.0f * static_cast<float>(k)};
      item.AddComponent<Image>();
      score = &item.AddComponent<TextLabel>();
      score->SetText("<b>Score</b> 0");
    }
  }
  SceneObject& sliderObject = world.CreateObject("Slider", &root.transform);
  auto& sr = sliderObject.AddComponent<RectTransform>();
  sr.sizeDelta = {800, 40};
  sliderObject.AddComponent<Image>();
  auto& slider = sliderObject.AddComponent<Slider>();
  float heard = 0;
  slider.onValueChanged.Join([&](float v) { heard = v; });

  TimelineAsset pulse("Pulse");
  pulse.duration = 1e9;
  pulse.tracks.push_back(
      {.target = "", .property = TrackProperty::Alpha, .length = 1e9, .from = Vec4(1), .to = Vec4(0)});
  auto& sequencer = root.AddComponent<TimelineSequencer>();
  sequencer.Play(pulse);

  UiSystem& ui = world.GetSubsystem<UiSystem>();
  ui.QueuePointer(0, PointerPhase::Down, {960, 540});
  for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60.0);  // warm up the lists

  char text[32];
  int frame = 0;
  const auto before = bench::AllocationCount();
  for (auto _ : state) {
    ++frame;
    std::snprintf(text, sizeof text, "<b>Score</b> %d", frame / 8);
    score->SetText(text);
    ui.QueuePointer(0, PointerPhase::Move, {560.0f + static_cast<float>(frame % 800), 540.0f});
    world.Frame(1.0 / 60.0);
    benchmark::DoNotOptimize(ui.DrawList().data());
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["graphics"] = static_cast<double>(ui.DrawList().size());
  benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_UiFrame)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

// A score label rewritten every frame over N hidden pop-up panels (clear, letting
// the pointer through), each a card of 20 labelled buttons under an
// aspect-ratio fitter: what a match's screen holds while it is played.
void BM_UiHiddenPanels(benchmark::State& state) {
  const int panels = static_cast<int>(state.range(0));
  WorldOptions o;
  o.dataDir = std::filesystem::temp_directory_path() / "lanehop-bench";
  o.echoLog = false;
  World world(o);
  world.screen.SetSize(1280, 720);
  SceneObject& root = world.CreateObject("Canvas");
  root.AddComponent<Canvas>().referenceResolution = {1280, 720};
  SceneObject& scoreObject = world.CreateObject("Score", &root.transform);
  scoreObject.AddComponent<RectTransform>().SetAnchors({0, 1}, {0, 1});
  auto& score = scoreObject.AddComponent<TextLabel>();
  for (int i = 0; i < panels; ++i) {
    SceneObject& panel = world.CreateObject("Panel", &root.transform);
    panel.AddComponent<RectTransform>().Stretch();
    auto& fitter = panel.AddComponent<RatioFitter>();
    fitter.aspectMode = AspectMode::FitInParent;
    fitter.aspectRatio = 16.0f / 9.0f;
    auto& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    group.blocksRaycasts = group.interactable = false;
    panel.AddComponent<Image>();
    for (int k = 0; k < 20; ++k) {
      SceneObject& button = world.CreateObject("Button", &panel.transform);
      button.AddComponent<RectTransform>().anchoredPosition = {0.0f, 30.0f * static_cast<float>(k)};
      button.AddComponent<Image>();
      button.AddComponent<Button>();
      SceneObject& label = world.CreateObject("Label", &button.transform);
      label.AddComponent<RectTransform>().Stretch();
      label.AddComponent<TextLabel>().SetText("Button");
    }
  }
  UiSystem& ui = world.GetSubsystem<UiSystem>();
  for (int i = 0; i < 10; ++i) world.Frame(1.0 / 60.0);
  char text[16];
  int frame = 0;
  const auto before = bench::AllocationCount();
  for (auto _ : state) {
    ++frame;
    std::snprintf(text, sizeof text, "%d", frame / 8);
    score.SetText(text);
    world.Frame(1.0 / 60.0);
    benchmark::DoNotOptimize(ui.DrawList().data());
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["graphics"] = static_cast<double>(ui.DrawList().size());
}
BENCHMARK(BM_UiHiddenPanels)->Arg(0)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

// The layout pass of the real two-player scene (score labels, pause button,
// hidden pause and game-over panels, toasts and fade), run again and again on
// its state after some frames of play.
void BM_GameplayUiLayout(benchmark::State& state) {
  WorldOptions o;
  o.dataDir = std::filesystem::temp_directory_path() / "lanehop-bench";
  o.echoLog = false;
  o.seed = 7;
  World world(o);
  world.screen.SetSize(1280, 720);
  world.GetSubsystem<AudioEngine>().recorder.enabled = false;
  content::RegisterAll(world);
  world.OpenScene("Gameplay-Multi");
  for (int i = 0; i < 120; ++i) world.Frame(1.0 / 60.0);
  UiSystem& ui = world.GetSubsystem<UiSystem>();
  const auto before = bench::AllocationCount();
  for (auto _ : state) {
    ui.Layout();
    benchmark::DoNotOptimize(ui.DrawList().data());
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["graphics"] = static_cast<double>(ui.DrawList().size());
  world.Shutdown();
}
BENCHMARK(BM_GameplayUiLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
