#pragma once
// The base of on-screen controls (a swipe area, a virtual stick): a component
// that writes two-float values into the virtual control named by its path.
// Actions bound to that path (InputBinding::Control) see each write at the
// next input step, as they would a device event.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class OnScreenControl : public Component {
 public:
  // The path of the virtual control this one writes to, e.g. "OnScreen/Swipe1".
  virtual const std::string& ControlPath() const = 0;
  virtual void SetControlPath(std::string path) = 0;

 protected:
  // Queues a write of `value` into the control; it keeps that value until the next write.
  void SendValueToControl(Vec2 value);
};

}  // namespace engine
