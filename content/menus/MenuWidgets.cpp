/*
 * Each maker here creates a scene object under a given parent, adds the components the widget
 * needs, and returns the one part callers go on to wire up. A screen comes first: MakeScreen gives
 * the safe-area object, panels go under that, and buttons, labels, sliders and cards go under a
 * panel or the screen itself. The anonymous helpers hold the two layout styles, a fixed size at an
 * anchor point and a stretch between two anchors. Focus is added afterwards, to the screen and to
 * single buttons. The makers keep no state of their own; only the ring sprite is built once and
 * shared.
 */
#include "content/menus/MenuWidgets.h"

#include <algorithm>
#include <cmath>

#include "content/ui/UiResources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Focusable.h"
#include "engine/ui/Ui.h"
#include "game/display/UIAutoRatioFitter.h"
#include "game/display/UISafeAreaResize.h"
#include "game/menus/SimpleUIBoingBehaviour.h"
#include "game/results/UIPopup.h"

using namespace engine;

namespace content::menus {

namespace {

// The positions and sizes in a Place are measured on a canvas of this size, so changing it
// rescales every menu.
const Vec2 kReferenceResolution{1920.0f, 1080.0f};
constexpr float kPulseSeconds = 0.25f;

// Both anchors fall on one point, so they span nothing and sizeDelta is the widget's whole size.
RectTransform& Placed(SceneObject& o, const Place& place) {
  auto& r = o.AddComponent<RectTransform>();
  r.SetAnchors(place.anchor, place.anchor);
  r.anchoredPosition = place.position;
  r.sizeDelta = place.size;
  return r;
}

// A rect that spans its anchors exactly.
RectTransform& Stretched(SceneObject& o, Vec2 min, Vec2 max) {
  auto& r = o.AddComponent<RectTransform>();
  r.SetAnchors(min, max);
  r.sizeDelta = {0.0f, 0.0f};
  return r;
}

// A bold label filling a slice of a row.
TextLabel& SideLabel(World& world, Transform& row, const char* name, Vec2 min, Vec2 max, float fontSize,
                     TextAlignment alignment, Color color) {
  SceneObject& o = world.CreateObject(name, &row);
  Stretched(o, min, max);
  auto& label = o.AddComponent<TextLabel>();
  label.fontSize = fontSize;
  label.bold = true;
  label.alignment = alignment;
  label.color = color;
  return label;
}

// Up to 112 % and back, with a little overshoot below 1.
Curve PulseCurve() { return Curve::Polyline({{0.0f, 1.0f}, {0.35f, 1.12f}, {0.7f, 0.97f}, {1.0f, 1.0f}}); }

}  // namespace

// The canvas sits on the root but the safe-area child is returned, so a caller that needs the
// canvas object climbs to the parent, as the pause panel does for its focus navigation.
SceneObject& MakeScreen(World& world, const char* name, int sortingOrder) {
  SceneObject& root = world.CreateObject(name);
  root.AddComponent<RectTransform>();
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.referenceResolution = kReferenceResolution;
  SceneObject& safe = world.CreateObject("SafeArea", &root.transform);
  auto& safeRect = safe.AddComponent<RectTransform>();
  safeRect.Stretch();
  root.AddComponent<UISafeAreaResize>().safeAreaTransform = safeRect;
  return safe;
}

UIPopup& MakePanel(World& world, Transform& parent, const char* name, bool shown, bool realTime) {
  SceneObject& panel = world.CreateObject(name, &parent);
  panel.AddComponent<RectTransform>().Stretch();
  panel.AddComponent<RatioFitter>();
  panel.AddComponent<UIAutoRatioFitter>();
  auto& group = panel.AddComponent<CanvasGroup>();
  // The authored start: only the main panel in view, the others out of sight and out of reach.
  group.alpha = shown ? 1.0f : 0.0f;
  // Alpha only hides the panel; these two flags keep an unseen one from taking presses meant for
  // what lies under it.
  group.interactable = group.blocksRaycasts = shown;
  auto& sequencer = panel.AddComponent<TimelineSequencer>();
  // The show and hide timelines then run on real time and do not depend on the game's clock; the
  // pause panel asks for this.
  if (realTime) sequencer.clock = TimelineClock::RealTime;
  auto& popup = panel.AddComponent<UIPopup>();
  // The popup receives the addresses of timelines that live elsewhere, so they have to outlive
  // every panel.
  popup.showBehavior = &PopupShowTimeline();
  popup.hideBehavior = &PopupHideTimeline();
  return popup;
}

Button& MakeButton(World& world, Transform& parent, const char* name, std::string_view text, const Place& place,
                   const ButtonLook& look) {
  SceneObject& o = world.CreateObject(name, &parent);
  Placed(o, place);
  auto& image = o.AddComponent<Image>();
  image.sprite = RoundedSprite();
  image.color = look.fill;
  auto& button = o.AddComponent<Button>();
  auto& boing = o.AddComponent<SimpleUIBoingBehaviour>();
  boing.boingBehavior = PulseCurve();
  boing.axisToUse = {1.0f, 1.0f, 1.0f};
  // The handler holds a Ref and looks the component up on each click, so a click after the
  // component is gone does nothing instead of touching a dead object.
  button.onClick.Join([pulse = Ref<SimpleUIBoingBehaviour>(boing)] {
    if (SimpleUIBoingBehaviour* b = pulse.Get()) b->PlayBehaviour(kPulseSeconds);
  });
  // The caption is a child that fills the button. Only the Button is returned, so callers who want
  // the label search its children for it.
  SceneObject& caption = world.CreateObject("Text", &o.transform);
  caption.AddComponent<RectTransform>().Stretch();
  auto& label = caption.AddComponent<TextLabel>();
  label.fontSize = look.fontSize;
  label.bold = true;
  label.color = look.text;
  label.SetText(text);
  return button;
}

TextLabel& MakeLabel(World& world, Transform& parent, const char* name, std::string_view text, const Place& place,
                     float fontSize, bool bold) {
  SceneObject& o = world.CreateObject(name, &parent);
  Placed(o, place);
  auto& label = o.AddComponent<TextLabel>();
  label.fontSize = fontSize;
  label.bold = bold;
  label.color = Palette::kText;
  label.SetText(text);
  return label;
}

// The row is split by fractions of its width: caption up to 0.36, track from 0.4 to 0.86, value
// from 0.88. In a row of 820 by 80 the track is 377.2 wide and 32 high, so the 56-unit handle
// stands out above and below it.
Slider& MakeSlider(World& world, Transform& parent, const char* name, std::string_view caption, const Place& place,
                   float initial) {
  SceneObject& row = world.CreateObject(name, &parent);
  Placed(row, place);
  TextLabel& label = SideLabel(world, row.transform, "Caption", {0.0f, 0.0f}, {0.36f, 1.0f}, 40.0f,
                               TextAlignment::Left, Palette::kText);
  label.SetText(caption);

  SceneObject& track = world.CreateObject("Slider", &row.transform);
  Stretched(track, {0.4f, 0.3f}, {0.86f, 0.7f});
  auto& trackImage = track.AddComponent<Image>();
  trackImage.sprite = RoundedSprite();
  trackImage.color = {1.0f, 1.0f, 1.0f, 0.25f};
  SceneObject& fill = world.CreateObject("Fill", &track.transform);
  // The whole track's height; the slider sets its width.
  RectTransform& fillRect = Stretched(fill, {0.0f, 0.0f}, {0.0f, 1.0f});
  auto& fillImage = fill.AddComponent<Image>();
  fillImage.sprite = RoundedSprite();
  fillImage.color = Palette::kPrimary;
  // Fill and handle let presses through to the track, which carries the Slider.
  fillImage.raycastTarget = false;
  SceneObject& handle = world.CreateObject("Handle", &track.transform);
  auto& handleRect = handle.AddComponent<RectTransform>();
  handleRect.sizeDelta = {56.0f, 56.0f};
  auto& handleImage = handle.AddComponent<Image>();
  handleImage.sprite = RoundedSprite();
  handleImage.color = Palette::kButton;
  handleImage.raycastTarget = false;
  TextLabel& valueLabel = SideLabel(world, row.transform, "Value", {0.88f, 0.0f}, {1.0f, 1.0f}, 34.0f,
                                    TextAlignment::Right, Palette::kMuted);
  // The parts are wired before the value is set, so that setting it can already place them, and
  // the starting value is not announced as a change by the player.
  auto& slider = track.AddComponent<Slider>();
  slider.fillRect = fillRect;
  slider.handleRect = handleRect;
  slider.valueLabel = valueLabel;
  slider.SetValueWithoutNotify(initial);
  return slider;
}

SceneObject& MakeCard(World& world, Transform& parent, const Place& place) {
  SceneObject& card = world.CreateObject("Card", &parent);
  Placed(card, place);
  auto& image = card.AddComponent<Image>();
  image.sprite = RoundedSprite();
  image.color = Palette::kCard;
  return card;
}

void AddFocusNavigation(SceneObject& screen) {
  auto& navigator = screen.AddComponent<FocusNavigator>();
  navigator.ringSprite = RingSprite();
  navigator.ringColor = Palette::kFocus;
}

// With navigable false the button still answers the cancel key but arrow navigation passes it by,
// as the pause button needs during play.
void MarkCancel(Button& button, bool navigable) {
  auto& f = button.Object().AddComponent<Focusable>();
  f.cancel = true;
  f.navigable = navigable;
}

// Drawn on the first call; later calls share the same sprite.
std::shared_ptr<const Sprite> RingSprite() {
  static const std::shared_ptr<const Sprite> sprite = [] {
    constexpr int kSize = 64;
    constexpr float kRadius = 24.0f;
    constexpr float kThickness = 7.0f;
    auto tex = std::make_shared<Texture>(kSize, kSize, "FocusRing");
    // Distance to a rounded rectangle's edge, kept where it lies within the ring's thickness.
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float half = kSize * 0.5f;
        // qx and qy measure how far the pixel centre lies beyond an inner box reaching 8 from the
        // middle (32 - 24). At x 63, y 32 they are 23.5 and -7.5, so outside is 23.5 and d is
        // -0.5.
        const float qx = std::fabs(x + 0.5f - half) - (half - kRadius);
        const float qy = std::fabs(y + 0.5f - half) - (half - kRadius);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
        const float d = outside - kRadius;  // < 0 inside the shape
        // The first factor fades the outer edge, the second cuts out the middle, each over one
        // pixel. Along the middle row d is -0.5 at x 63 and -6.5 at x 57, both opaque, and -7.5 at
        // x 56, which is clear: a band of seven pixels.
        const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * std::clamp(d + kThickness + 0.5f, 0.0f, 1.0f);
        tex->SetPixel(x, y, {1.0f, 1.0f, 1.0f, a});
      }
    }
    auto s = std::make_shared<Sprite>(tex, 100.0f, "FocusRing");
    // The border of 28 holds the whole corner arc of 24, so stretching affects only the straight
    // sides; 64 - 2 * 28 leaves 8 pixels in the middle to stretch.
    s->border = Vec4(kRadius + 4.0f);
    return s;
  }();
  return sprite;
}

}  // namespace content::menus
