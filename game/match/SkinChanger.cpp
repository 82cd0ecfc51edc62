/*
 * Turns the stored avatar choice into a list index and swaps the mesh's material once.
 */
#include "game/match/SkinChanger.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"

using namespace engine;

void SkinChanger::BeforeFirstFrame() {
  mr = Object().GetComponent<SkinnedMeshRenderer>();
  const std::size_t index = Preferences::GetInt(kPlayerKey) == 1 ? 0 : 1;
  SkinnedMeshRenderer* renderer = mr.Get();
  // With a single skin, index 1 ends here and the mesh keeps its material.
  if (!renderer || index >= skins.size()) {
    Log::Warning("SkinChanger on " + Object().name + " has no skinned mesh or no skin " + std::to_string(index));
    return;
  }
  renderer->SetMaterial(skins[index]);
}
