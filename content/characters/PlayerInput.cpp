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

}  // namespace

engine::InputAction& MoveAction(int player, int players) {
  if (players <= 1) return SinglePlayerAction();
  return PlayerAction(player == 0 ? 0 : 1);
}

}  // namespace content
