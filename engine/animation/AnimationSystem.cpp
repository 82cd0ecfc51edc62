/*
 * Keeps the list of active animators and advances each once a frame, in the order they were added.
 * A removal during the walk only blanks its entry, and the blanks are erased after the walk, so
 * indices hold while pose functions add or remove animators.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

namespace engine {

void AnimationSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  if (stepping_) {
    *it = nullptr;  // a pose function switched it off: keep the walk's indices
  } else {
    animators_.erase(it);
  }
}

std::size_t AnimationSystem::Count() const {
  // Entries blanked during a walk are not counted.
  return static_cast<std::size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::LateFrame() {
  stepping_ = true;
  // Animators made by a pose function start next frame.
  const std::size_t count = animators_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Animator* a = animators_[i];
    if (!a || !a->IsActiveAndEnabled()) continue;
    // The animator's own flag picks the clock, real or game time.
    a->Advance(a->unscaledTime ? world_.time.unscaledDeltaTime : world_.time.deltaTime);
  }
  stepping_ = false;
  std::erase(animators_, nullptr);
}

}  // namespace engine
