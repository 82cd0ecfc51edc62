#pragma once
// The animator: named float and bool parameters, addressed by hash, that game
// code sets, and a pose function that content supplies to turn them into a
// pose (squash and stretch, a wing flap). Late in every frame, after the
// components' LateUpdate, the animation step advances each active animator's
// clock by the frame time times its playback speed and runs its pose function:
// a speed of 0 holds the pose still.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
 public:
  // `deltaTime` is this frame's animation time: the frame time times the speed.
  using PoseFunction = std::function<void(Animator& animator, float deltaTime)>;

  // A parameter's name as the number the setters take (FNV-1a of its bytes).
  static int StringToHash(std::string_view name);

  // Setting a parameter that does not exist yet adds it; an unknown one reads as 0 or false.
  void SetFloat(int hash, float value) { Set(hash, value, false); }
  void SetBool(int hash, bool value) { Set(hash, value ? 1.0f : 0.0f, true); }
  float GetFloat(int hash) const;
  bool GetBool(int hash) const { return GetFloat(hash) != 0.0f; }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

  float speed = 1.0f;         // the playback speed
  bool unscaledTime = false;  // advance on real time, not game time
  PoseFunction pose;          // may be absent

  double PlaybackTime() const { return playbackTime_; }  // animation seconds played so far

 protected:
  void OnActivate() override;
  void OnDeactivate() override;

 private:
  friend class AnimationSystem;
  struct Parameter {
    int hash;
    float value;
    bool isBool;
  };
  void Set(int hash, float value, bool isBool);
  void Advance(float frameTime);

  std::vector<Parameter> parameters_;
  double playbackTime_ = 0.0;
};

}  // namespace engine
