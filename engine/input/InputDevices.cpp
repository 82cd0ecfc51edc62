/*
 * Turns keys, gamepad buttons and sticks into names, and names back into values, using tables
 * indexed by the enum value. The same names are written to and read from saved bindings, so
 * changing one makes saved text that holds it invalid, and a comma inside one would split it.
 */
#include "engine/input/InputDevices.h"

#include <array>

namespace engine {

namespace {
// Must follow the order of Key: Key::Num0 has the value 27 and entry 27 is "0". A missing entry
// would still compile and leave an empty name at the end.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Unknown",   "A",          "B",        "C",          "D",          "E",           "F",          "G",
    "H",         "I",          "J",        "K",          "L",          "M",           "N",          "O",
    "P",         "Q",          "R",        "S",          "T",          "U",           "V",          "W",
    "X",         "Y",          "Z",        "0",          "1",          "2",           "3",          "4",
    "5",         "6",          "7",        "8",          "9",          "Space",       "Enter",      "Escape",
    "Tab",       "Backspace",  "Up Arrow", "Down Arrow", "Left Arrow", "Right Arrow", "Left Shift", "Right Shift",
    "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",  "F1",         "F2",          "F3",         "F4",
    "F5",        "F6",         "F7",       "F8",         "F9",         "F10",         "F11",        "F12"};

constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kButtonNames = {
    "South Button",   "East Button", "West Button",      "North Button",      "Back",
    "Guide",          "Start",       "Left Stick Press", "Right Stick Press", "Left Shoulder",
    "Right Shoulder", "D-Pad Up",    "D-Pad Down",       "D-Pad Left",        "D-Pad Right"};
}  // namespace

std::string_view KeyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

Key KeyFromName(std::string_view name) {
  // Entry 0 is skipped because finding "Unknown" would give Key::Unknown anyway.
  for (std::size_t i = 1; i < kKeyNames.size(); ++i) {
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  }
  return Key::Unknown;
}

std::string_view GamepadButtonName(GamepadButton button) {
  const auto i = static_cast<std::size_t>(button);
  return i < kButtonNames.size() ? kButtonNames[i] : "Unknown";
}

GamepadButton GamepadButtonFromName(std::string_view name) {
  for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
    if (kButtonNames[i] == name) return static_cast<GamepadButton>(i);
  }
  // South has the value 0, so zero cannot mean not found; Count lies past the last button.
  return GamepadButton::Count;
}

std::string_view GamepadStickName(GamepadStick stick) {
  return stick == GamepadStick::Left ? "Left Stick" : "Right Stick";
}

}  // namespace engine
