#pragma once
// Keeps a UI rectangle on the screen's safe area (what notches, rounded
// corners and system bars leave free). All instances share one watcher, the
// first one registered: each frame it looks at the screen, refits every
// instance when the safe area changes, and raises
// OnResolutionOrOrientationChanged when the orientation (on mobile platforms
// only) or the resolution changes, once for a turn that changes both.
//
// The shared state lasts as long as the world (the whole run of the app), so
// it survives scene loads and a later scene's instance does not record the
// screen again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Platform.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

class UISafeAreaResize : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> safeAreaTransform;  // may be absent: fits nothing

  static engine::EventList& OnResolutionOrOrientationChanged();

 protected:
  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct SharedState : engine::Subsystem {
    explicit SharedState(engine::World&) {}
    std::vector<engine::Ref<UISafeAreaResize>> helpers;
    engine::EventList onResolutionOrOrientationChanged;
    bool screenChangeVarsInitialized = false;
    engine::ScreenOrientation lastOrientation = engine::ScreenOrientation::LandscapeLeft;
    engine::Vec2 lastResolution{0.0f, 0.0f};
    engine::Rect lastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};
  };
  static SharedState& State();

  void ApplySafeArea();
  static void OrientationChanged();
  static void ResolutionChanged();
  static void SafeAreaChanged();

  engine::Ref<engine::Canvas> canvas;
};
