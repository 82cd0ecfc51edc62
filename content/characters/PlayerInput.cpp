/*
 * Finds or makes the move actions in the engine's input system, keeps the one-player action in
 * step with the two players' own, and words the current bindings as a hint. MoveAction picks the
 * action for a match; asking for the one-player action also copies over whatever was rebound since
 * the last call. Bindings are reached by index, so the order in which they are added here must
 * match the index constants.
 */
#include "content/characters/PlayerInput.h"

#include <string>

#include "engine/input/Input.h"

namespace content {

namespace {

using engine::InputBinding;
using engine::Key;

// Binding 0 is each action's keyboard composite; the one-player action has
// both players' composites, as bindings 0 and 1. Then come the stick, the
// d-pad's buttons and the swipe.
constexpr std::size_t kSingleButtonsBinding = kPlayerButtonsBinding + 1;

InputBinding DefaultKeys(int player) {
  return player == 0 ? InputBinding::Composite(Key::W, Key::S, Key::A, Key::D)
                     : InputBinding::Composite(Key::Up, Key::Down, Key::Left, Key::Right);
}

void AddPadAndSwipe(engine::InputAction& action, int swipe) {
  action.AddBinding(InputBinding::StickDirection(engine::GamepadStick::Left));
  action.AddBinding(InputBinding::DirectionPad());
  action.AddBinding(InputBinding::Control(std::string(kSwipeControlPaths[swipe])));
}

// Looked up by name first, so defaults go in once and a later call returns the action with its
// rebound keys. The order added is keys 0, stick 1, d-pad 2, swipe 3, which kPlayerKeysBinding and
// kPlayerButtonsBinding rely on.
engine::InputAction& PlayerAction(int player) {
  auto& input = engine::Input::System();
  if (auto* existing = input.FindAction(kPlayerMoveActions[player])) return *existing;
  auto& action = input.AddAction(std::string(kPlayerMoveActions[player]), player);
  action.AddBinding(DefaultKeys(player));
  AddPadAndSwipe(action, player);
  return action;
}

// Any gamepad (player -1), both players' keys as they are bound now.
engine::InputAction& SinglePlayerAction() {
  auto& input = engine::Input::System();
  engine::InputAction* action = input.FindAction(kSinglePlayerMoveAction);
  if (!action) {
    action = &input.AddAction(std::string(kSinglePlayerMoveAction), -1);
    action->AddBinding(DefaultKeys(0));
    action->AddBinding(DefaultKeys(1));
    AddPadAndSwipe(*action, 0);
  }
  // Runs on every call, not just when the action is made, since the players' keys may have changed
  // in between. PlayerAction makes a player's action here if there is none yet.
  for (int p = 0; p < 2; ++p) {
    const InputBinding& keys = PlayerAction(p).Bindings()[kPlayerKeysBinding];
    const InputBinding& mine = action->Bindings()[static_cast<std::size_t>(p)];
    if (keys.keys != mine.keys || keys.kind != mine.kind) action->SetBinding(static_cast<std::size_t>(p), keys);
  }
  // Player 1's buttons: the one-player action's d-pad stands one further on, after the second composite.
  const InputBinding& buttons = PlayerAction(0).Bindings()[kPlayerButtonsBinding];
  if (action->Bindings()[kSingleButtonsBinding].buttons != buttons.buttons) {
    action->SetBinding(kSingleButtonsBinding, buttons);
  }
  return *action;
}

// Up, left, down, right: the order the keys stand in on a keyboard's left hand.
constexpr int kHandOrder[4] = {0, 2, 1, 3};

// The default arrows get their symbols; other keys are named in hand order, with a name such as
// "Up Arrow" cut to "Up".
std::string KeysHint(const InputBinding& keys) {
  if (keys.keys == DefaultKeys(1).keys) return "\u2191 \u2190 \u2193 \u2192";
  std::string text;
  for (int d : kHandOrder) {
    std::string name(engine::KeyName(keys.keys[static_cast<std::size_t>(d)]));
    if (const auto at = name.find(" Arrow"); at != std::string::npos) name.erase(at);
    text += (text.empty() ? "" : " ") + name;
  }
  return text;
}

std::string ButtonsHint(const InputBinding& buttons) {
  if (buttons.buttons == InputBinding::DirectionPad().buttons) return "D-pad or stick";
  std::string text = "stick or";
  for (int d : kHandOrder) {
    text += ' ';
    text += engine::GamepadButtonName(buttons.buttons[static_cast<std::size_t>(d)]);
  }
  return text;
}

}  // namespace

// On a touch screen the bindings are not looked at. Otherwise the keyboard composites are joined
// by "or": a one-player match has two of them, a two-player match one for each player.
std::string MoveHint(int player, int players, bool touch, bool pad) {
  if (touch) return "Swipe or tap";
  std::string text;
  const engine::InputAction& action = MoveAction(player, players);
  for (const InputBinding& b : action.Bindings()) {
    if (b.kind == engine::BindingKind::Keys) text += (text.empty() ? "" : " or ") + KeysHint(b);
  }
  if (pad) {
    const InputBinding& buttons = PlayerAction(players <= 1 ? 0 : player).Bindings()[kPlayerButtonsBinding];
    text += (text.empty() ? "" : " \u00b7 ") + ButtonsHint(buttons);
  }
  return text;
}

void RestoreDefaultMoveBindings() {
  for (int p = 0; p < 2; ++p) {
    engine::InputAction& action = PlayerAction(p);
    action.SetBinding(kPlayerKeysBinding, DefaultKeys(p));
    action.SetBinding(kPlayerButtonsBinding, InputBinding::DirectionPad());
  }
  // Asking for the action is what copies the restored bindings into it; the check keeps this from
  // making it before a match needs it.
  if (engine::Input::System().FindAction(kSinglePlayerMoveAction)) SinglePlayerAction();
}

engine::InputAction& MoveAction(int player, int players) {
  if (players <= 1) return SinglePlayerAction();
  return PlayerAction(player == 0 ? 0 : 1);
}

}  // namespace content
