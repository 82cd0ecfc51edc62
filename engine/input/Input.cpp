/*
 * Reaches the input system through the current world's subsystem lookup.
 */
#include "engine/input/Input.h"

#include "engine/core/World.h"

namespace engine {

InputSystem& Input::System() { return World::Current().GetSubsystem<InputSystem>(); }

}  // namespace engine
