/*
 * Enters a group in its world's render system on activation and takes it out on deactivation.
 */
#include "engine/render/RenderGroup.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void RenderGroup::OnActivate() { RenderSystem::Of(GetWorld()).Add(*this); }
void RenderGroup::OnDeactivate() {
  if (auto* s = GetWorld().FindSubsystem<RenderSystem>()) s->Remove(*this);
}

}  // namespace engine
