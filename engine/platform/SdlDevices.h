#pragma once
// SDL's codes in the engine's own names: keys, gamepad buttons and axes.
// Kept apart from the pump so that the tables can be read at a glance.
#include <SDL2/SDL.h>

#include "engine/input/InputDevices.h"

namespace engine {

Key KeyFromScancode(SDL_Scancode code);
// False for buttons the engine has no name for (paddles, touchpad, misc).
bool GamepadButtonFromSdl(Uint8 button, GamepadButton& out);
bool GamepadAxisFromSdl(Uint8 axis, GamepadAxis& out);
// Sticks read -1..1 with +y up; triggers 0..1.
float GamepadAxisValue(GamepadAxis axis, Sint16 raw);

}  // namespace engine
