#pragma once
// The hop's static event, kept with the lanes that listen to it so the world
// needs nothing of the character: PlayerMovement raises it, and offers it
// under its own name as PlayerMovement::OnJump.
#include "engine/core/Event.h"

namespace Velloran {

struct HopEvents {
  // The forward cell (truncated toward zero) of a character whose hop starts.
  inline static engine::Event<int> OnJump;
};

}  // namespace Velloran
