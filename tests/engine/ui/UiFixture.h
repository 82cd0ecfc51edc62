#pragma once
// A canvas on a headless screen, and helpers to hang UI elements under it.
#include "engine/ui/Ui.h"
#include "tests/support/TestWorld.h"

namespace ui_testing {

class UiTest : public testing_support::WorldTest {
 protected:
  UiTest() { SetScreen(800, 600); }

  void SetScreen(int w, int h) { World().screen.SetSize(w, h); }

  engine::Canvas& MakeCanvas(int sortingOrder = 0) {
    engine::SceneObject& o = World().CreateObject("Canvas");
    auto& canvas = o.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
  }
  // A rectangle under `parent` with the given anchors, pivot, position and size delta.
  engine::RectTransform& MakeRect(engine::Component& parent, const char* name, engine::Vec2 anchorMin,
                                  engine::Vec2 anchorMax, engine::Vec2 pivot = {0.5f, 0.5f},
                                  engine::Vec2 position = {0, 0}, engine::Vec2 sizeDelta = {0, 0}) {
    engine::SceneObject& o = World().CreateObject(name, &parent.GetTransform());
    auto& r = o.AddComponent<engine::RectTransform>();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = sizeDelta;
    return r;
  }
  engine::UiSystem& Ui() { return World().GetSubsystem<engine::UiSystem>(); }
  void Pointer(engine::PointerPhase phase, engine::Vec2 at, int id = 0) { Ui().QueuePointer(id, phase, at); }
  void Tap(engine::Vec2 at) {
    Pointer(engine::PointerPhase::Down, at);
    Pointer(engine::PointerPhase::Up, at);
    World().RunFrames(1);
  }
};

}  // namespace ui_testing
