#include "content/Content.h"

#include "content/Playground.h"
#include "content/audio/GameAudio.h"
#include "content/ui/UiResources.h"
#include "engine/core/World.h"

namespace content {

void RegisterAll(engine::World& world) {
  // Until the game's scenes exist, an empty one stands in for the menu.
  world.RegisterScene("Empty", [](engine::World&) {});
  RegisterPlayground(world);
  RegisterAudio(world);
  RegisterUiResources(world);
}

}  // namespace content
