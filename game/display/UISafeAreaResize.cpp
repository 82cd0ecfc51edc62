/*
 * Expresses the safe area as anchors in fractions of the canvas's pixel size. Instances enlist in
 * a state shared across the world on creation and leave it on destruction. The one at the front of
 * that list polls the screen in Update and compares it with the values last recorded. When it
 * leaves, the next in line carries on from those same values.
 */
#include "game/display/UISafeAreaResize.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
Vec2 ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }
}  // namespace

UISafeAreaResize::SharedState& UISafeAreaResize::State() { return World::Current().GetSubsystem<SharedState>(); }

EventList& UISafeAreaResize::OnResolutionOrOrientationChanged() { return State().onResolutionOrOrientationChanged; }

void UISafeAreaResize::OnCreate() {
  SharedState& s = State();
  const Ref<UISafeAreaResize> self = this;
  if (std::find(s.helpers.begin(), s.helpers.end(), self) == s.helpers.end()) s.helpers.push_back(self);
  canvas = Object().GetComponent<Canvas>();
  if (!canvas) canvas = &Object().AddComponent<Canvas>();
  // Recording again for a later instance could hide a change that the watcher has not yet
  // reported.
  if (!s.screenChangeVarsInitialized) {
    s.lastOrientation = Screen::Orientation();
    s.lastResolution = ScreenSize();
    s.lastSafeArea = Screen::SafeArea();
    s.screenChangeVarsInitialized = true;
  }
  ApplySafeArea();
}

void UISafeAreaResize::OnDestroy() {
  const Ref<UISafeAreaResize> self = this;
  std::erase(State().helpers, self);
}

void UISafeAreaResize::ApplySafeArea() {
  RectTransform* target = safeAreaTransform.Get();
  if (!target || !canvas) return;
  const Rect area = Screen::SafeArea();
  const Vec2 size = canvas->PixelSize();
  // On a 1000 by 2000 canvas, an area from (0, 100) to (1000, 1900) gives anchors (0, 0.05) and
  // (1, 0.95).
  target->SetAnchors({area.x / size.x, area.y / size.y}, {area.XMax() / size.x, area.YMax() / size.y});
}

void UISafeAreaResize::Update() {
  SharedState& s = State();
  if (s.helpers.empty() || s.helpers.front().Get() != this) return;
  // Tested before the resolution, because its handler records the new size too and so keeps the
  // last test from raising the event again.
  if (Screen::IsMobile() && Screen::Orientation() != s.lastOrientation) OrientationChanged();
  const Rect area = Screen::SafeArea();
  // An area of one pixel or less either way is passed over unrecorded, so the last good fit stays.
  if (area != s.lastSafeArea && area.width > 1.0f && area.height > 1.0f) SafeAreaChanged();
  if (ScreenSize() != s.lastResolution) ResolutionChanged();
}

void UISafeAreaResize::OrientationChanged() {
  SharedState& s = State();
  s.lastOrientation = Screen::Orientation();
  s.lastResolution = ScreenSize();
  s.onResolutionOrOrientationChanged.Raise();
}

void UISafeAreaResize::ResolutionChanged() {
  SharedState& s = State();
  s.lastResolution = ScreenSize();
  s.onResolutionOrOrientationChanged.Raise();
}

void UISafeAreaResize::SafeAreaChanged() {
  SharedState& s = State();
  s.lastSafeArea = Screen::SafeArea();
  for (std::size_t i = 0; i < s.helpers.size(); ++i) {
    if (UISafeAreaResize* helper = s.helpers[i].Get()) helper->ApplySafeArea();
  }
}
