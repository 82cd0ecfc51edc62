/*
 * Drives the vignettes of the other players' volumes through a fade in, a hold and a fade out.
 * OnInit gathers the volumes once and starts the countdown, so volumes created later are not
 * touched. The countdown then runs by itself over the frames and finally destroys the holder. Time
 * is added up from unscaled frame times, so slow motion does not stretch the effect.
 */
#include "game/powerups/InkBehavior.h"

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Velloran {

namespace {
// The vignette of the volume's own profile, or null (a volume without one is passed over).
engine::Vignette* OwnVignette(const engine::Ref<engine::PostProcessVolume>& ref) {
  engine::PostProcessVolume* volume = ref.Get();
  if (!volume || volume->IsDestroyed()) return nullptr;
  engine::PostProcessProfile* profile = volume->Profile();
  return profile ? profile->TryGetVignette() : nullptr;
}
}  // namespace

void InkBehavior::OthersVolumes(const engine::SceneObject& picker, Volumes& out) {
  std::vector<engine::PostProcessVolume*> all;
  picker.GetWorld().FindObjectsOfType(all);
  for (engine::PostProcessVolume* volume : all) {
    const engine::Transform* parent = volume->GetTransform().Parent();
    // Just the direct parent is compared, so a character's volume has to sit immediately below the
    // character's object.
    if (parent && &parent->Object() != &picker) out.emplace_back(volume);
  }
}

void InkBehavior::OnInit(EffectBehaviorComponent& holder) {
  effectSfx.Post(holder.Object());
  volumes.clear();
  OthersVolumes(holder.Object(), volumes);
  behaviorComponent = holder;
  holder.GetWorld().StartLoop(StartCountdown(volumes, effectDuration, behaviorComponent));
}

engine::Routine InkBehavior::StartCountdown(Volumes volumes, float seconds,
                                            engine::Ref<EffectBehaviorComponent> holder) {
  // Fade in: lerp grows once per pass over the volumes.
  for (float lerp = 0.0f; lerp < 1.0f; lerp += engine::Time::UnscaledDeltaTime()) {
    bool waited = false;
    for (const auto& volume : volumes) {
      // Looked up again on every write, because frames pass between writes and a volume may be
      // destroyed meanwhile.
      engine::Vignette* vignette = OwnVignette(volume);
      if (!vignette) continue;
      vignette->intensity = engine::Clamp01(lerp);
      waited = true;
      co_await engine::NextFrame();
    }
    if (!waited) break;  // nothing to darken: the fade takes no frame (and never spins)
  }
  // Hold.
  for (float lerp = 0.0f; lerp < seconds;) {
    lerp += engine::Time::UnscaledDeltaTime();
    co_await engine::NextFrame();
  }
  // Fade out.
  for (float lerp = 0.0f; lerp < 1.0f; lerp += engine::Time::UnscaledDeltaTime()) {
    bool waited = false;
    for (const auto& volume : volumes) {
      engine::Vignette* vignette = OwnVignette(volume);
      if (!vignette) continue;
      vignette->intensity = 1.0f - engine::Clamp01(lerp);
      waited = true;
      co_await engine::NextFrame();
    }
    // Without this exit a pass that finds no vignette would loop on without giving the frame back.
    if (!waited) break;
  }
  // The holder may have gone with its character during the countdown; then there is nothing left
  // to end.
  if (EffectBehaviorComponent* h = holder.Get()) h->GetWorld().Destroy(*h);
}

}  // namespace Velloran
