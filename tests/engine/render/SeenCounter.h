#pragma once
// Counts a renderer's object coming into view, as a component listening for it would.
#include "engine/core/Component.h"

namespace testing_support {

class SeenCounter : public engine::Component {
 public:
  int count = 0;

 protected:
  void OnBecameVisible() override { ++count; }
};

}  // namespace testing_support
