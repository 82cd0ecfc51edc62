/*
 * Lays out the sliders and the grid of rebindable keys from the top down, and registers each place
 * of the grid with one UIKeyBindings component. The move actions are requested before any row is
 * built, because the rows refer to them by name. A running y then carries the layout from row to
 * row, so the prompt and reset button land below however many rows were passed in. The returned
 * pointers refer to widgets that belong to the scene, and the caller connects the sliders to the
 * volumes.
 */
#include "content/menus/SettingsContent.h"

#include "content/characters/PlayerInput.h"
#include "content/menus/MenuWidgets.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Ui.h"
#include "game/menus/UIKeyBindings.h"

using namespace engine;

namespace content::menus {

namespace {
constexpr float kInitialVolume = 0.8f;  // shown until a volume is stored
constexpr float kRowHeight = 64.0f;
constexpr float kSliderStep = 90.0f;  // from one slider to the next, and on to the controls
constexpr float kKeyWidth = 150.0f;
constexpr float kTitleWidth = 220.0f;
constexpr float kPadIndent = 24.0f;
const char* const kDirections[4] = {"Up", "Down", "Left", "Right"};
}  // namespace

// A gamepad row has to follow the keys of the same player, since it is drawn as a part of the row
// above.
const std::vector<ControlRow>& MenuControlRows() {
  static const std::vector<ControlRow> rows = {{"Player 1", "Player1/Move", false},
                                               {"Gamepad", "Player1/Move", true},
                                               {"Player 2", "Player2/Move", false},
                                               {"Gamepad", "Player2/Move", true}};
  return rows;
}

SettingsWidgets BuildVolumesAndControls(World& world, Transform& parent, float top,
                                        const std::vector<ControlRow>& rows) {
  SettingsWidgets w;
  // The actions are made now if no match has made them yet, so their keys show and rebind.
  for (const ControlRow& row : rows) {
    for (int p = 0; p < 2; ++p) {
      // Called only for its effect of making the action; the result is dropped. Keys and gamepad
      // rows name the same action, so with the menu's rows each player's action is requested
      // twice.
      if (row.action == kPlayerMoveActions[p]) MoveAction(p, 2);
    }
  }
  w.music =
      &MakeSlider(world, parent, "MusicVolume", "Music", {.position = {0, top}, .size = {820, 80}}, kInitialVolume);
  w.sfx = &MakeSlider(world, parent, "SfxVolume", "Effects", {.position = {0, top - kSliderStep}, .size = {820, 80}},
                      kInitialVolume);

  SceneObject& controls = world.CreateObject("Controls", &parent);
  auto& rect = controls.AddComponent<RectTransform>();
  // A rect without size serves as the origin for everything below. With top at 140 the sliders sit
  // at 140 and 50 and this origin at -40.
  rect.anchoredPosition = {0.0f, top - 2.0f * kSliderStep};
  rect.sizeDelta = {0.0f, 0.0f};
  auto& bindings = controls.AddComponent<UIKeyBindings>();
  w.bindings = &bindings;
  Transform& c = controls.transform;
  // The grid is centred on the origin: (220 + 600 + 30) / 2 puts left at -425, and the column
  // centres come out at -120, 30, 180 and 330.
  const float left = -(kTitleWidth + 4 * kKeyWidth + 30.0f) * 0.5f;
  auto column = [&](int i) { return left + kTitleWidth + 10.0f + kKeyWidth * (static_cast<float>(i) + 0.5f); };

  MakeLabel(world, c, "Heading", "Controls", {.position = {left + kTitleWidth * 0.5f, -10}, .size = {kTitleWidth, 60}},
            42.0f, true);
  for (int d = 0; d < 4; ++d) {
    auto& head = MakeLabel(world, c, "Direction", kDirections[d],
                           {.position = {column(d), -10}, .size = {kKeyWidth, 50}}, 30.0f);
    head.color = Palette::kMuted;
  }
  float y = -10.0f - kRowHeight;
  for (const ControlRow& row : rows) {
    // A gamepad row reads as part of the player's keys above it: indented, not bold.
    const float indent = row.gamepad ? kPadIndent : 0.0f;
    // The indent is taken off the width as well, so the title's right edge stays at -205 and never
    // runs into the first key.
    auto& title =
        MakeLabel(world, c, "Row", row.title,
                  {.position = {left + indent + (kTitleWidth - indent) * 0.5f, y}, .size = {kTitleWidth - indent, 56}},
                  row.gamepad ? 28.0f : 34.0f, !row.gamepad);
    title.alignment = TextAlignment::Left;
    if (row.gamepad) title.color = Palette::kMuted;
    for (int d = 0; d < 4; ++d) {
      Button& key = MakeButton(world, c, row.gamepad ? "Button" : "Key", "-",
                               {.position = {column(d), y}, .size = {kKeyWidth - 12.0f, 56}}, {.fontSize = 26.0f});
      TextLabel* label = key.Object().GetComponentInChildren<TextLabel>(true);
      // The column number doubles as the slot's direction, so the order of kDirections must agree
      // with the directions the bindings use.
      bindings.slots.push_back({.action = row.action,
                                .binding = row.gamepad ? kPlayerButtonsBinding : kPlayerKeysBinding,
                                .direction = d,
                                .button = key,
                                .label = label,
                                .gamepad = row.gamepad});
    }
    // A keyboard row takes 0.8 + 0.2 of the row height, 64 units. A gamepad row takes 0.8 + 0.75,
    // 99.2 units, to make room for its line of text.
    y -= kRowHeight * 0.8f;
    if (row.gamepad) {
      // Centred between the second and third columns, at 105, and 600 wide, so it spans all four
      // columns.
      auto& pad = MakeLabel(world, c, "Gamepad", "",
                            {.position = {column(1) + kKeyWidth * 0.5f, y + 6.0f}, .size = {4 * kKeyWidth, 36}}, 24.0f);
      pad.color = Palette::kMuted;
      bindings.padLines.push_back({.action = row.action, .label = pad});
      y -= kRowHeight * 0.75f;
    } else {
      y -= kRowHeight * 0.2f;
    }
  }
  // Under the rows: what to press while a place waits, and the way back to the game's own controls.
  const float right = -left;
  // The offset is half the prompt's width, which starts it at the grid's left edge; the reset
  // button ends at the right edge in the same way.
  auto& prompt = MakeLabel(world, c, "Prompt", "", {.position = {left + 290.0f, y - 20.0f}, .size = {580, 56}}, 28.0f);
  prompt.alignment = TextAlignment::Left;
  prompt.color = Palette::kFocus;
  bindings.prompt = prompt;
  w.reset = &MakeButton(world, c, "ResetControls", "Reset controls",
                        {.position = {right - 140.0f, y - 20.0f}, .size = {280, 60}}, {.fontSize = 28.0f});
  bindings.resetButton = *w.reset;
  // The function itself is handed over, not called: building the panel leaves the player's
  // bindings alone.
  bindings.restoreDefaults = RestoreDefaultMoveBindings;
  return w;
}

}  // namespace content::menus
