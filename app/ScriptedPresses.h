#pragma once
// Presses keys at given moments of a run, through the same input queue as the
// keyboard: a scripted run (a test, a demo) plays as a player would.
#include <vector>

#include "app/LaunchOptions.h"

namespace engine {
class World;
}

namespace app {
// Each key goes down at its moment (real seconds of the run) and up one frame later.
void StartScriptedPresses(engine::World& world, std::vector<ScriptedPress> presses);
}  // namespace app
