#pragma once
// What the settings panel and the pause panel show alike: the two volume
// sliders and the controls, a row of rebindable keys per keyboard layout of
// the move actions, with each action's gamepad bindings in words under it.
#include <cstddef>
#include <vector>

namespace engine {
class World;
class Transform;
class Slider;
}  // namespace engine
class UIKeyBindings;

namespace content::menus {

// One keyboard layout shown in the controls: a Keys binding of a move action.
struct ControlRow {
  const char* title;
  const char* action;
  std::size_t binding;
  bool showGamepad;  // the action's gamepad bindings under the row
};

struct SettingsWidgets {
  engine::Slider* music = nullptr;
  engine::Slider* sfx = nullptr;
  UIKeyBindings* bindings = nullptr;
};

// The layouts of the two players, as the menu's settings show them.
const std::vector<ControlRow>& MenuControlRows();

// Builds the sliders (from `top` down) and the controls under them, with the
// component that rebinds their keys.
SettingsWidgets BuildVolumesAndControls(engine::World& world, engine::Transform& parent, float top,
                                        const std::vector<ControlRow>& rows);

}  // namespace content::menus
