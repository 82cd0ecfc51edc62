#pragma once
// Shows the app's version in the text label on its object.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/TextLabel.h"

namespace Velloran::Utils {

class VersionViewer : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> versionTextField;

 protected:
  void OnCreate() override;
};

}  // namespace Velloran::Utils
