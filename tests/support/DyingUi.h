#pragma once
// A UI scene whose graphics go at both destruction points of a frame, for the
// tests of the drawing paths (the window loop, a screenshot):
//   frame 2: the red image is destroyed at step 8, after the layout, as an
//            OnBecameVisible handler may destroy something (freed at step 9);
//   frame 3: the green label is destroyed by an end-of-frame routine (step 10);
//   frame 4: an end-of-frame routine loads "Dying UI, after" (step 10), whose
//            only graphic is a blue image.
// The white "Keeper" image stays until the scene goes. Each is a quarter of the
// screen: red lower left, green lower right, white upper left, blue upper right.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Ui.h"

namespace testing_support {

// Destroys what it was given at the visibility step (frame step 8).
class DestroysAtVisibility : public engine::Subsystem {
 public:
  explicit DestroysAtVisibility(engine::World& world) : world_(world) {}
  void Visibility() override {
    for (auto& ref : doomed) {
      if (engine::SceneObject* o = ref.Get()) world_.Destroy(*o);
    }
    doomed.clear();
  }
  std::vector<engine::Ref<engine::SceneObject>> doomed;

 private:
  engine::World& world_;
};

class DiesAtFrame : public engine::Component {
 public:
  enum class Way { AtVisibility, AtEndOfFrame, SceneLoad };
  std::uint64_t frame = 0;
  Way way = Way::AtVisibility;
  std::string scene;  // for Way::SceneLoad

 protected:
  void Update() override {
    if (GetWorld().time.frameCount != frame) return;
    if (way == Way::AtVisibility) {
      GetWorld().GetSubsystem<DestroysAtVisibility>().doomed.emplace_back(Object());
    } else {
      StartRoutine(AtEndOfFrame());
    }
  }
  engine::Routine AtEndOfFrame() {
    co_await engine::EndOfFrame();
    if (way == Way::SceneLoad) {
      GetWorld().LoadScene(scene);
    } else {
      GetWorld().Destroy(Object());
    }
  }
};

inline engine::SceneObject& AddQuarter(engine::World& world, engine::SceneObject& canvas, const char* name,
                                       engine::Vec2 corner, bool label, engine::Color color) {
  engine::SceneObject& o = world.CreateObject(name, &canvas.transform);
  auto& r = o.AddComponent<engine::RectTransform>();
  r.anchorMin = corner;
  r.anchorMax = corner + engine::Vec2(0.5f);
  r.sizeDelta = {0.0f, 0.0f};
  if (label) {
    auto& text = o.AddComponent<engine::TextLabel>();
    text.fontSize = 40.0f;
    text.color = color;
    text.SetText("<b>GONE</b>");
  } else {
    o.AddComponent<engine::Image>().color = color;
  }
  return o;
}

inline void RegisterDyingUiScenes(engine::World& world) {
  using Way = DiesAtFrame::Way;
  world.RegisterScene("Dying UI", [](engine::World& w) {
    engine::SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& red = AddQuarter(w, canvas, "Red", {0.0f, 0.0f}, false, {1, 0, 0, 1}).AddComponent<DiesAtFrame>();
    red.frame = 2;
    auto& green = AddQuarter(w, canvas, "Green", {0.5f, 0.0f}, true, {0, 1, 0, 1}).AddComponent<DiesAtFrame>();
    green.frame = 3;
    green.way = Way::AtEndOfFrame;
    auto& keeper = AddQuarter(w, canvas, "Keeper", {0.0f, 0.5f}, false, {1, 1, 1, 1}).AddComponent<DiesAtFrame>();
    keeper.frame = 4;
    keeper.way = Way::SceneLoad;
    keeper.scene = "Dying UI, after";
  });
  world.RegisterScene("Dying UI, after", [](engine::World& w) {
    engine::SceneObject& canvas = w.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    AddQuarter(w, canvas, "Blue", {0.5f, 0.5f}, false, {0, 0, 1, 1});
  });
}

// Empty when every graphic of the UI draw list is one the world still holds;
// else the first one that is not. Drawing a freed graphic is the fault this finds.
inline std::string FirstFreedGraphic(engine::World& world) {
  std::vector<engine::Graphic*> alive;
  for (engine::Transform* root : world.Roots()) root->Object().GetComponentsInChildren(alive, true);
  const auto* ui = world.FindSubsystem<engine::UiSystem>();
  if (!ui) return {};
  for (const engine::UiDrawItem& item : ui->DrawList()) {
    if (std::find(alive.begin(), alive.end(), item.graphic) == alive.end()) {
      return fmt::format("a freed graphic in the draw list at frame {}", world.time.frameCount);
    }
  }
  return {};
}

}  // namespace testing_support
