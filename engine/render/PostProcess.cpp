// Post-processing volumes: own and shared profiles.
#include "engine/render/PostProcess.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

PostProcessProfile* PostProcessVolume::Profile() {
  // Merely asking for the profile detaches the volume: once own_ is set, ActiveProfile() prefers
  // it, and later edits to sharedProfile no longer show here.
  if (!own_) {
    own_ = sharedProfile ? std::make_shared<PostProcessProfile>(*sharedProfile)
                         : std::make_shared<PostProcessProfile>(Object().name + " Profile");
    if (sharedProfile) own_->name = sharedProfile->name + " (Instance)";
  }
  return own_.get();
}

void PostProcessVolume::OnActivate() { RenderSystem::Of(GetWorld()).Add(*this); }
void PostProcessVolume::OnDeactivate() {
  // Looked up rather than made: leaving must not create a render system.
  if (auto* s = GetWorld().FindSubsystem<RenderSystem>()) s->Remove(*this);
}

}  // namespace engine
