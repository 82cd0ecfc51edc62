/*
 * Runs the scripted presses as one engine routine, each waiting until the key before it is up
 * again.
 */
#include "app/ScriptedPresses.h"

#include <algorithm>

#include "engine/core/Core.h"
#include "engine/input/Input.h"

namespace app {

namespace {

// Taken by value, so the routine owns the list across its waits.
engine::Routine PressInTurn(std::vector<ScriptedPress> presses) {
  std::stable_sort(presses.begin(), presses.end(),
                   [](const ScriptedPress& a, const ScriptedPress& b) { return a.atSeconds < b.atSeconds; });
  for (const auto& press : presses) {
    // A moment already past is pressed at once: of two presses at 1.0 s, the second follows a
    // frame after the first, in the order given.
    const double wait = press.atSeconds - engine::Time::RealNow();
    if (wait > 0.0) co_await engine::WaitRealSeconds(wait);
    const engine::Key key = engine::KeyFromName(press.key);
    engine::Input::QueueKey(key, true);
    engine::Log::Info("Scripted press: " + press.key);
    co_await engine::NextFrame();
    engine::Input::QueueKey(key, false);
  }
}

}  // namespace

void StartScriptedPresses(engine::World& world, std::vector<ScriptedPress> presses) {
  if (presses.empty()) return;
  world.StartLoop(PressInTurn(std::move(presses)));
}

}  // namespace app
