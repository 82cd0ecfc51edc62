/*
 * Builds the shared parts of the UI: the screen fade, the toasts, the pop-up timelines and the
 * rounded sprite. RegisterUiResources registers the fade and the effect toasts as named templates,
 * whose build functions run when they are instantiated. BuildToasts can also be called directly
 * with another strip, as the achievement toasts do. Timelines and the sprite are made on first use
 * and then shared for the whole run, so users can hold pointers to them and must not expect a copy
 * of their own.
 */
#include "content/ui/UiResources.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/timeline/Timeline.h"
#include "engine/ui/Ui.h"
#include "game/results/TimelineUITransition.h"
#include "game/results/UINotificationManager.h"
#include "game/results/UINotificationMessage.h"

using namespace engine;

namespace content {

namespace {

// One half covers the old scene and the other uncovers the new one, so the two together take at
// least a second.
constexpr double kFadeHalfSeconds = 0.5;
constexpr double kPopupSeconds = 0.3;
constexpr int kFadeCanvasOrder = 1000;  // above everything
constexpr int kToastCanvasOrder = 900;  // above the menus, below the fade
const Vec2 kReferenceResolution{1920.0f, 1080.0f};
// The players' names come in pure blue and red: lifted this far towards white they read on the dark bar.
constexpr float kToastTagLift = 0.45f;

TimelineAsset MakeHalfFade(const char* name) {
  // There are no tracks: the asset only supplies a name and a length of time, and the colours come
  // from the gradients given to the transition.
  TimelineAsset t(name);
  t.duration = kFadeHalfSeconds;
  t.end = TimelineEnd::Hold;  // the fade waits for time to reach the duration
  return t;
}

// A hidden panel must not catch the presses meant for the one shown over it:
// a panel takes the pointer from the start of its show, and no longer from the
// start of its hide.
TimelineAsset MakePopup(const char* name, float fromAlpha, float toAlpha, float fromScale, float toScale) {
  TimelineAsset t(name);
  t.duration = kPopupSeconds;
  t.end = TimelineEnd::Hold;
  const Curve ease = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  t.tracks.push_back({.target = "",
                      .property = TrackProperty::Alpha,
                      .length = kPopupSeconds,
                      .curve = ease,
                      .from = Vec4(fromAlpha),
                      .to = Vec4(toAlpha)});
  // Only x and y change; z stays at 1. Showing goes from 0.9 to 1 and hiding runs the same values
  // backwards, so a hidden panel rests at the scale its next show starts from.
  t.tracks.push_back({.target = "",
                      .property = TrackProperty::Scale,
                      .length = kPopupSeconds,
                      .curve = ease,
                      .from = Vec4(fromScale, fromScale, 1, 0),
                      .to = Vec4(toScale, toScale, 1, 0)});
  // The direction is read from the alphas: a show from 0 to 1 gives 1, a hide from 1 to 0 gives 0.
  // With a length of zero and equal ends the value holds from the first moment instead of easing
  // with the fade.
  const Vec4 interactive(toAlpha > fromAlpha ? 1.0f : 0.0f);
  t.tracks.push_back(
      {.target = "", .property = TrackProperty::Interactive, .length = 0.0, .from = interactive, .to = interactive});
  return t;
}

const TimelineAsset& FadeOutTimeline() {
  // Static because the transition stores its address, which has to stay valid after
  // BuildTransition returns.
  static const TimelineAsset t = MakeHalfFade("FadeOut");
  return t;
}

const TimelineAsset& FadeInTimeline() {
  static const TimelineAsset t = MakeHalfFade("FadeIn");
  return t;
}

RectTransform& Stretched(SceneObject& o) {
  auto& r = o.AddComponent<RectTransform>();
  r.Stretch();
  return r;
}

void BuildTransition(SceneObject& root) {
  root.AddComponent<RectTransform>();
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kFadeCanvasOrder;
  auto& sequencer = root.AddComponent<TimelineSequencer>();
  sequencer.clock = TimelineClock::RealTime;  // a fade runs while the game is paused

  SceneObject& cover = root.GetWorld().CreateObject("Cover", &root.transform);
  Stretched(cover);
  auto& image = cover.AddComponent<Image>();
  // Clear at the start, so the topmost canvas hides nothing before the first fade.
  image.color = Color::Clear();
  image.raycastTarget = false;  // the menus' presses go through, except while a fade runs

  auto& transition = root.AddComponent<TimelineUITransition>();
  transition.fadeOut = &FadeOutTimeline();
  transition.fadeIn = &FadeInTimeline();
  // In these two field names, in and out refer to the black cover and not to the scene:
  // fadeInGradient goes from clear to black, fadeOutGradient from black to clear. Swapping them
  // would make the screen jump to black at the start of a change.
  transition.fadeInGradient = FadeCoverGradient();
  transition.fadeOutGradient = FadeUncoverGradient();
  transition.backgroundImage = image;
}

void BuildMessage(SceneObject& root) {
  Stretched(root);
  // Invisible until the message runs its fade, so a new one does not flash up at full strength.
  // The group sits above both the background and the text, which therefore fade as one.
  root.AddComponent<CanvasGroup>().alpha = 0.0f;

  SceneObject& text = root.GetWorld().CreateObject("Text", &root.transform);
  Stretched(text);
  auto& background = text.AddComponent<Image>();
  background.sprite = RoundedSprite();
  background.color = {0.10f, 0.11f, 0.16f, 0.85f};
  background.raycastTarget = false;
  auto& label = text.AddComponent<TextLabel>();
  label.fontSize = 40.0f;
  label.bold = true;
  label.color = Color::White();
  // Both kinds of toast use this template, so the lift also applies to the coloured title in an
  // achievement toast.
  label.tagColorLift = kToastTagLift;

  auto& message = root.AddComponent<UINotificationMessage>();
  message.textMesh = label;
  message.fadeInBehavior = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  message.fadeOutBehavior = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
}

// Gives the template a build function that takes only the root, with the effect strip filled in.
void BuildNotifications(SceneObject& root) { BuildToasts(root, kEffectToastStrip); }

}  // namespace

UINotificationManager& BuildToasts(SceneObject& root, const ToastStrip& strip) {
  // Adds the root's rect and canvas itself, so callers pass a root without them.
  root.AddComponent<RectTransform>();
  auto& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = kToastCanvasOrder;
  canvas.referenceResolution = kReferenceResolution;

  SceneObject& container = root.GetWorld().CreateObject("Container", &root.transform);
  auto& area = container.AddComponent<RectTransform>();
  // The container is the middle half of the width and the strip's share of the height. On a 1920
  // by 1080 screen the effect strip is 960 wide and about 108 high. Messages stretch to fill their
  // parent, so this area sets their size.
  area.SetAnchors({0.25f, strip.bottom}, {0.75f, strip.top});
  area.sizeDelta = {0.0f, 0.0f};

  auto& manager = root.AddComponent<UINotificationManager>();
  manager.container = area;
  manager.messagePref = Template{.name = "UINotificationMessage", .build = BuildMessage};
  return manager;
}

Gradient FadeCoverGradient() { return Gradient::Between({0, 0, 0, 0}, {0, 0, 0, 1}); }
Gradient FadeUncoverGradient() { return Gradient::Between({0, 0, 0, 1}, {0, 0, 0, 0}); }

const TimelineAsset& PopupShowTimeline() {
  static const TimelineAsset t = MakePopup("PopupShow", 0.0f, 1.0f, 0.9f, 1.0f);
  return t;
}

const TimelineAsset& PopupHideTimeline() {
  static const TimelineAsset t = MakePopup("PopupHide", 1.0f, 0.0f, 1.0f, 0.9f);
  return t;
}

std::shared_ptr<const Sprite> RoundedSprite() {
  static const std::shared_ptr<const Sprite> sprite = [] {
    constexpr int kSize = 64;
    constexpr int kRadius = 20;
    auto s = std::make_shared<Sprite>(Texture::RoundedRect(kSize, kRadius), 100.0f, "Rounded");
    // The border equals the corner radius, so nine-slicing keeps the corners whole and stretches
    // only the middle 64 - 2 * 20 = 24 pixels. If the radius changes, the border follows.
    s->border = Vec4(static_cast<float>(kRadius));
    return s;
  }();
  return sprite;
}

void RegisterUiResources(World& world) {
  world.resources.Register(Template{.name = "TimelineUITransition", .build = BuildTransition});
  world.resources.Register(Template{.name = "UINotificationManager", .build = BuildNotifications});
}

}  // namespace content
