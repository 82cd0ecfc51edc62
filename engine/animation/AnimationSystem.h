#pragma once
// The animation step, late in the frame: every active, enabled animator in the
// order it became active advances and runs its pose function.
#include <vector>

#include "engine/core/Subsystem.h"

namespace engine {

class Animator;
class World;

class AnimationSystem final : public Subsystem {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}
  int Order() const override { return 50; }  // poses before camera brains (render) and UI layout
  void LateFrame() override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  std::size_t Count() const;

 private:
  World& world_;
  std::vector<Animator*> animators_;
  bool stepping_ = false;
};

}  // namespace engine
