// Listeners tell the audio engine when they come and go.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/World.h"

namespace engine {

void AudioListener::OnActivate() { GetWorld().GetSubsystem<AudioEngine>().AddListener(*this); }
void AudioListener::OnDeactivate() {
  if (auto* audio = GetWorld().FindSubsystem<AudioEngine>()) audio->RemoveListener(*this);
}

}  // namespace engine
