#pragma once
// What the settings panel and the pause panel show alike: the two volume
// sliders and the controls, a row of rebindable places per keyboard layout
// and per gamepad's direction buttons of the move actions, a gamepad row with
// the action's stick in words under it, a prompt while a place waits for its
// key, and a button that puts the game's own controls back.
#include <cstddef>
#include <vector>

namespace engine {
class World;
class Transform;
class Slider;
class Button;
}  // namespace engine
class UIKeyBindings;

namespace content::menus {

// One layout shown in the controls: a move action's keyboard composite, or
// the four buttons it reads on its player's gamepad.
struct ControlRow {
  const char* title;
  const char* action;
  bool gamepad;
};

struct SettingsWidgets {
  engine::Slider* music = nullptr;
  engine::Slider* sfx = nullptr;
  UIKeyBindings* bindings = nullptr;
  engine::Button* reset = nullptr;  // "Reset controls"
};

// The layouts of the two players, as the menu's settings show them.
const std::vector<ControlRow>& MenuControlRows();

// Builds the sliders (from `top` down) and the controls under them, with the
// component that rebinds their keys.
SettingsWidgets BuildVolumesAndControls(engine::World& world, engine::Transform& parent, float top,
                                        const std::vector<ControlRow>& rows);

}  // namespace content::menus
