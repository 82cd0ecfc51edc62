/*
 * Finds or adds the label on creation and writes the version into it once, with empty text for a
 * null version.
 */
#include "game/display/VersionViewer.h"

#include "engine/core/Platform.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace Velloran::Utils {

void VersionViewer::OnCreate() {
  versionTextField = Object().GetComponent<TextLabel>();
  if (!versionTextField) versionTextField = &Object().AddComponent<TextLabel>();
  const char* version = Application::Version();
  versionTextField->SetText(version ? version : "");
}

}  // namespace Velloran::Utils
