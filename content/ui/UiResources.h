#pragma once
// The UI's built-in resources and shared looks: the screen fade
// ("TimelineUITransition"), the toasts ("UINotificationManager"), the fade's
// usual colours and the pop-up panels' show and hide timelines.
#include <memory>

#include "engine/core/Curve.h"
#include "engine/render/Texture.h"
#include "engine/timeline/TimelineAsset.h"

class UINotificationManager;

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace content {

// Where a kind of toast slides along, as fractions of the screen's height
// from its bottom: under the match's score labels, never over them.
struct ToastStrip {
  float bottom, top;
};
inline constexpr ToastStrip kEffectToastStrip{0.66f, 0.76f};       // the built-in toasts: effects taken
// Achievements: along the foot of the screen, clear of the menu's buttons, the middle of play
// and a phone's home bar.
inline constexpr ToastStrip kAchievementToastStrip{0.04f, 0.13f};

// A toasts' canvas on `root`, with its manager, whose messages slide along `strip`.
UINotificationManager& BuildToasts(engine::SceneObject& root, const ToastStrip& strip);

void RegisterUiResources(engine::World& world);

// Black fading in over the old scene, and out again over the new one.
engine::Gradient FadeCoverGradient();
engine::Gradient FadeUncoverGradient();

// A panel grows in from 90 % while it fades in, and the reverse. They drive
// the panel's own CanvasGroup (alpha, and whether it takes the pointer) and
// its scale; they hold their last frame.
const engine::TimelineAsset& PopupShowTimeline();
const engine::TimelineAsset& PopupHideTimeline();

// A white rounded rectangle, nine-sliced, for buttons and panels.
std::shared_ptr<const engine::Sprite> RoundedSprite();

}  // namespace content
