/*
 * Queues an on-screen control's value with the input system under the control's path; an empty
 * path logs a warning and queues nothing.
 */
#include "engine/input/OnScreenControl.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"

namespace engine {

void OnScreenControl::SendValueToControl(Vec2 value) {
  const std::string& path = ControlPath();
  if (path.empty()) {
    Log::Warning("An on-screen control without a control path sent nothing");
    return;
  }
  GetWorld().GetSubsystem<InputSystem>().QueueControlWrite(path, value);
}

}  // namespace engine
