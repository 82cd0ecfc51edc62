#pragma once
// An engine module's per-frame work (physics, input, animation, UI layout,
// rendering), called by the world at its place in the frame. The world owns
// one of each kind, made on first use, and calls them in order of Order().
namespace engine {

class Component;

class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual int Order() const { return 0; }
  virtual void FixedStep(float /*dt*/) {}  // frame step 3, after the components' PhysicsStep
  virtual void AfterPhysics() {}           // step 3, once the frame's steps are done (also with none)
  virtual void ProcessInput() {}           // step 4
  virtual void LateFrame() {}              // step 7, after LateUpdate
  virtual void Visibility() {}             // step 8
  virtual void EndFrame() {}               // after the end-of-frame stage
};

}  // namespace engine
