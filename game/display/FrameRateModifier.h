#pragma once
// Sets the frame rate the app aims for, never above the screen's refresh
// rate, with vertical synchronisation off.
#include <cstdint>

#include "engine/core/Component.h"

namespace Velloran::Utils {

class FrameRateModifier : public engine::Component {
 public:
  std::int32_t frameRate = 60;  // -1: the platform's default

  void SetFrameRate(std::int32_t targetFrameRate);

 protected:
  void OnCreate() override;
};

}  // namespace Velloran::Utils
