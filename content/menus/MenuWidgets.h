#pragma once
// The menus' building blocks, shared by the main menu and the pause panel:
// a screen canvas kept on the safe area, pop-up panels, large rounded buttons
// with bold labels that pulse when pressed, labels, volume sliders, and the
// focus ring of keyboard and gamepad navigation. Every look lives here.
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {
class World;
class SceneObject;
class Transform;
class Button;
class Slider;
class TextLabel;
}  // namespace engine
class UIPopup;

namespace content::menus {

struct Palette {
  static constexpr engine::Color kBackdrop{0.35f, 0.72f, 0.86f, 1.0f};
  static constexpr engine::Color kCard{0.10f, 0.13f, 0.22f, 0.92f};
  static constexpr engine::Color kPrimary{0.30f, 0.78f, 0.36f, 1.0f};  // play
  static constexpr engine::Color kButton{0.98f, 0.98f, 0.96f, 1.0f};
  static constexpr engine::Color kButtonText{0.16f, 0.18f, 0.26f, 1.0f};
  static constexpr engine::Color kDanger{0.93f, 0.36f, 0.33f, 1.0f};
  static constexpr engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr engine::Color kMuted{0.78f, 0.82f, 0.90f, 1.0f};
  static constexpr engine::Color kFocus{1.0f, 0.83f, 0.20f, 1.0f};
  static constexpr engine::Color kLink{0.55f, 0.82f, 1.0f, 1.0f};
};

// Where a widget sits in its parent: anchored at `anchor` (fractions of the
// parent), offset by `position`, of size `size` (canvas units).
struct Place {
  engine::Vec2 anchor{0.5f, 0.5f};
  engine::Vec2 position{0.0f, 0.0f};
  engine::Vec2 size{100.0f, 100.0f};
};

struct ButtonLook {
  engine::Color fill = Palette::kButton;
  engine::Color text = Palette::kButtonText;
  float fontSize = 46.0f;
};

// A canvas over the whole screen (reference 1920x1080) and, under it, the
// rectangle kept on the safe area, which is returned: the menus go there.
engine::SceneObject& MakeScreen(engine::World& world, const char* name, int sortingOrder);
// A pop-up panel filling `parent`, fitted to its proportions, shown or out of sight at start.
UIPopup& MakePanel(engine::World& world, engine::Transform& parent, const char* name, bool shown,
                   bool realTime = false);
engine::Button& MakeButton(engine::World& world, engine::Transform& parent, const char* name, std::string_view text,
                           const Place& place, const ButtonLook& look = {});
engine::TextLabel& MakeLabel(engine::World& world, engine::Transform& parent, const char* name, std::string_view text,
                             const Place& place, float fontSize, bool bold = false);
// A volume slider from 0 to 1 at `initial`, with its caption on the left.
engine::Slider& MakeSlider(engine::World& world, engine::Transform& parent, const char* name, std::string_view caption,
                           const Place& place, float initial);
// A rounded card behind a panel's content.
engine::SceneObject& MakeCard(engine::World& world, engine::Transform& parent, const Place& place);
// Adds keyboard and gamepad navigation (with its ring) to a screen.
void AddFocusNavigation(engine::SceneObject& screen);
// Marks a button as the one Escape (or Start) presses.
void MarkCancel(engine::Button& button, bool navigable = true);

// A rounded outline, nine-sliced, for the focus ring.
std::shared_ptr<const engine::Sprite> RingSprite();

}  // namespace content::menus
