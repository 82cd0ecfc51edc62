#include "content/Content.h"

#include "content/Playground.h"
#include "content/audio/GameAudio.h"
#include "content/ui/UiResources.h"
#include "engine/core/World.h"

namespace content {

void RegisterAll(engine::World& world) {
  // Build indices follow the order of registration. The game's own scenes
  // ("MainMenu" 0, "Gameplay-Single" 1, "Gameplay-Multi" 2) are not made yet;
  // when they are, they are registered here before the playground, so that
  // they keep those indices.
  RegisterPlayground(world);
  RegisterAudio(world);
  RegisterUiResources(world);
}

}  // namespace content
