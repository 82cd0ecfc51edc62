#pragma once
// Drives the game's screens in tests as a player would: presses at an
// element's centre through the UI's pointer queue, keys through the input
// queue, and finds objects by their names.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace testing_support {

// How long a screen's changes take to play out.
inline constexpr double kPanelSeconds = 0.3;  // the pop-ups' timelines
inline constexpr double kFadeSeconds = 1.0;   // both halves of the screen fade at speed 1.25, and a margin

// The first object of that name, depth first from the roots in creation order.
inline engine::SceneObject* FindIn(engine::SceneObject& o, std::string_view name) {
  if (o.name == name && !o.IsDestroyed()) return &o;
  for (engine::Transform* c : o.transform.Children()) {
    if (engine::SceneObject* found = FindIn(c->Object(), name)) return found;
  }
  return nullptr;
}

// "Panel/Child/Grandchild": the first object named like the head, then down by direct children.
inline engine::SceneObject* FindNamed(engine::World& world, std::string_view path) {
  const auto slash = path.find('/');
  engine::SceneObject* at = nullptr;
  for (engine::Transform* root : world.Roots()) {
    if ((at = FindIn(root->Object(), path.substr(0, slash)))) break;
  }
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  while (at && !rest.empty()) {
    const auto s = rest.find('/');
    const std::string_view name = rest.substr(0, s);
    engine::SceneObject* next = nullptr;
    for (engine::Transform* c : at->transform.Children()) {
      if (!next && c->Object().name == name) next = &c->Object();
    }
    at = next;
    rest = s == std::string_view::npos ? std::string_view() : rest.substr(s + 1);
  }
  return at;
}

inline engine::Vec2 CentreOf(engine::SceneObject& o) {
  const engine::Rect r = o.GetComponent<engine::RectTransform>()->ScreenRect();
  return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

inline void PointerDown(engine::World& world, engine::Vec2 at) {
  world.GetSubsystem<engine::UiSystem>().QueuePointer(0, engine::PointerPhase::Down, at);
}
inline void PointerUp(engine::World& world, engine::Vec2 at) {
  world.GetSubsystem<engine::UiSystem>().QueuePointer(0, engine::PointerPhase::Up, at);
}

// A press and release on the element, each in its own frame.
inline void Click(engine::World& world, engine::SceneObject& o) {
  const engine::Vec2 at = CentreOf(o);
  PointerDown(world, at);
  world.RunFrames(1);
  PointerUp(world, at);
  world.RunFrames(1);
}

inline void Tap(engine::World& world, engine::Key key) {
  engine::Input::QueueKey(key, true);
  world.RunFrames(1);
  engine::Input::QueueKey(key, false);
  world.RunFrames(1);
}

inline float PanelAlpha(engine::SceneObject& panel) { return panel.GetComponent<engine::CanvasGroup>()->alpha; }

}  // namespace testing_support
